#pragma once
// An off-screen drawing surface: premultiplied 32-bit pixels with a window
// origin, the stand-in for a memory device context with a bitmap selected.
// Drawing into it (through a Canvas) uses logical coordinates; the logical
// point Origin() is pixel (0, 0). UI thread only.
#include "platform/paint/Bitmap.h"
#include "platform/paint/Geometry.h"

namespace platform::paint {

class Surface {
 public:
  // A surface without pixels (nothing selected): draws and copies nothing.
  Surface() = default;
  // size.width by size.height transparent pixels, origin (0, 0).
  explicit Surface(Size size);

  bool IsNull() const { return pixels_.IsNull(); }
  Size GetSize() const { return {pixels_.Width(), pixels_.Height()}; }
  // The logical point that maps to pixel (0, 0).
  Point Origin() const { return origin_; }
  void SetOrigin(Point origin) { origin_ = origin; }

  // Pixel at a logical point, premultiplied; 0 outside the surface.
  Argb PixelAt(int x, int y) const;

  // Copies, pixel for pixel and replacing what is there, the width by height
  // block at the logical point sourcePoint of source to the logical rectangle
  // destination of this surface; the parts outside either surface are left
  // out. Source and this may be the same surface only if the blocks do not
  // overlap.
  void CopyFrom(const Surface& source, const Rect& destination, Point sourcePoint);

  // The pixels, premultiplied ARGB.
  Bitmap& Pixels() { return pixels_; }
  const Bitmap& Pixels() const { return pixels_; }
  // A straight-alpha copy of the pixels; later drawing does not change it.
  Bitmap ToBitmap() const { return pixels_.ConvertedTo(PixelFormat::Argb); }

 private:
  Bitmap pixels_;
  Point origin_;
};

}  // namespace platform::paint
