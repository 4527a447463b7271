#pragma once
// A 32-bit ARGB bitmap with direct pixel access. UI thread only (it may be
// drawn and decoded on any single thread, but is not shared between threads).
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/paint/Geometry.h"

namespace platform::paint {

enum class PixelFormat {
  Argb,               // straight alpha (the GDI+ 32bpp ARGB format)
  PremultipliedArgb,  // colour channels already multiplied by alpha
};

class Bitmap {
 public:
  // A null bitmap (0 by 0, IsNull true).
  Bitmap();
  // width by height pixels, fully transparent; null when either is <= 0.
  Bitmap(int width, int height, PixelFormat format = PixelFormat::Argb);
  Bitmap(const Bitmap& other);
  Bitmap& operator=(const Bitmap& other);
  Bitmap(Bitmap&& other) noexcept;
  Bitmap& operator=(Bitmap&& other) noexcept;
  ~Bitmap();

  // Decodes an encoded image (PNG and the other formats Qt reads) into a
  // straight-alpha bitmap. A null bitmap when the bytes are no image.
  static Bitmap Decode(std::span<const std::uint8_t> bytes);

  bool IsNull() const;
  int Width() const;
  int Height() const;
  PixelFormat Format() const;

  // Pixel access in the bitmap's own format; coordinates must lie inside.
  Argb Pixel(int x, int y) const;
  void SetPixel(int x, int y, Argb value);
  // One row of Width() 32-bit pixels (the locked-bits view).
  std::uint32_t* Row(int y);
  const std::uint32_t* Row(int y) const;

  void Fill(Argb value);
  // A copy converted to the given format (same pixels, other representation).
  Bitmap ConvertedTo(PixelFormat format) const;
  // A copy of the part of the bitmap inside rect (clipped to the bitmap).
  Bitmap Copy(const Rect& rect) const;
  // Writes the bitmap as a PNG file; false when the file cannot be written.
  bool SavePng(const std::string& path) const;
  // The bitmap encoded as PNG bytes; empty for a null bitmap.
  std::vector<std::uint8_t> EncodePng() const;

  struct Impl;
  Impl& impl() const { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::paint
