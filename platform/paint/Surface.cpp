/*
 * Reads and copies surface pixels after turning logical coordinates into pixel ones by subtracting
 * the origin. Anything that falls outside a pixel buffer is ignored.
 */
#include "platform/paint/Surface.h"

#include <algorithm>
#include <cstring>

namespace platform::paint {

Surface::Surface(Size size) : pixels_(size.width, size.height, PixelFormat::PremultipliedArgb) {}

Argb Surface::PixelAt(int x, int y) const {
  const int px = x - origin_.x;
  const int py = y - origin_.y;
  if (IsNull() || px < 0 || py < 0 || px >= pixels_.Width() || py >= pixels_.Height()) return 0;
  return pixels_.Pixel(px, py);
}

void Surface::CopyFrom(const Surface& source, const Rect& destination, Point sourcePoint) {
  if (IsNull() || source.IsNull()) return;
  // Everything in pixel coordinates of the two surfaces.
  int dx = destination.x - origin_.x;
  int dy = destination.y - origin_.y;
  int sx = sourcePoint.x - source.origin_.x;
  int sy = sourcePoint.y - source.origin_.y;
  int w = destination.width;
  int h = destination.height;
  // The left and top are cut so both blocks start inside their surfaces. For example, dx = -3 and
  // sx = 2 give leftCut 3, so dx becomes 0, sx becomes 5 and w loses 3.
  const int leftCut = std::max({0, -dx, -sx});
  const int topCut = std::max({0, -dy, -sy});
  dx += leftCut, sx += leftCut, w -= leftCut;
  dy += topCut, sy += topCut, h -= topCut;
  // Width and height are then limited to what both surfaces hold from those points; zero or less
  // means no overlap, and nothing is copied.
  w = std::min({w, pixels_.Width() - dx, source.pixels_.Width() - sx});
  h = std::min({h, pixels_.Height() - dy, source.pixels_.Height() - sy});
  if (w <= 0 || h <= 0) return;
  for (int row = 0; row < h; ++row) {
    // Rows are copied one at a time, four bytes per pixel, replacing the destination pixels with
    // no blending.
    std::memmove(pixels_.Row(dy + row) + dx, source.pixels_.Row(sy + row) + sx, std::size_t(w) * 4);
  }
}

}  // namespace platform::paint
