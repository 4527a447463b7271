#pragma once
// A window icon: one decoded image that the window layer scales to the big
// (taskbar, window switcher) and small (title) sizes the window system asks
// for. A value; copies are independent. UI thread only.
#include <span>
#include <utility>

#include "platform/paint/Bitmap.h"

namespace platform::win {

// The system's icon cell, SM_CXICON by SM_CYICON.
constexpr int kIconCellSize = 32;

class Icon {
 public:
  // A null icon: setting it removes the window's icon.
  Icon() = default;
  explicit Icon(paint::Bitmap image) : image_(std::move(image)) {}
  // Decodes an icon stored as an encoded image (PNG); null when it is none.
  static Icon Decode(std::span<const std::uint8_t> bytes) { return Icon(paint::Bitmap::Decode(bytes)); }

  bool IsNull() const { return image_.IsNull(); }
  // The image, straight-alpha ARGB.
  const paint::Bitmap& Image() const { return image_; }

 private:
  paint::Bitmap image_;
};

enum class IconSize { Small, Big };

}  // namespace platform::win
