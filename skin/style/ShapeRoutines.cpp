/*
 * Draws borders and builds clip regions by a Border's shape. DrawBorder picks, per shape, the
 * bevel, a 1-pixel ellipse, the filled outside of the rounded shape or the rounded outline.
 * Outlines and FillRoundShape take their figure from AddRoundRectPath, while clips use
 * ShapeClipRegion's window-system regions. Routines that switch anti-aliasing off hold a
 * SmoothingScope, so the caller's mode comes back.
 */
#include "skin/style/ShapeRoutines.h"

#include <cstdint>

#include "skin/style/BorderShape.h"
#include "skin/style/SmoothingScope.h"

using platform::paint::Argb;
using platform::paint::Brush;
using platform::paint::Canvas;
using platform::paint::CombineMode;
using platform::paint::Path;
using platform::paint::Pen;
using platform::paint::PointF;
using platform::paint::Rect;
using platform::paint::RectF;
using platform::paint::Region;

namespace {

// A region with no pixels, for rectangles without area.
Region EmptyRegion() {
  Region region;
  region.MakeEmpty();
  return region;
}

// Clips to rect minus the rounded shape, so the fill reaches only the corners outside it; it ends
// with the clip reset, whatever clip the canvas had before.
void FillOutsideShape(Canvas& graphics, const Border& border, Argb colour, int thickness, const Rect& rect) {
  SmoothingScope smoothing(graphics);
  graphics.SetSmoothingMode(platform::paint::SmoothingModeNone);
  graphics.SetClip(rect, CombineMode::Replace);
  // thickness 3 over (0, 0, 40, 20) excludes the shape of (1, 1, 38, 18).
  const Rect inner = thickness >= 2 ? Rect{rect.x + 1, rect.y + 1, rect.width - 2, rect.height - 2} : rect;
  ClipToShape(border, graphics, CombineMode::Exclude, inner);
  graphics.FillRectangle(Brush::Solid(colour), rect);
  graphics.ResetClip();
}

void DrawRoundRing(Canvas& graphics, const Border& border, const Pen& pen, const Rect& rect) {
  Path path;
  AddRoundRectPath(border, path, rect.x, rect.y, rect.width, rect.height);
  graphics.DrawPath(pen, path);
}

}  // namespace

void DrawBorder(Canvas& graphics, const Border& border, Argb colour, Argb colour2, int thickness, Rect rect) {
  if (!HasArea(rect)) return;
  switch (border.shape) {
    case ShapeRect:
      DrawBevel(graphics, colour, colour2, thickness, rect);
      DrawRoundOutline(graphics, border, colour, thickness, rect);
      break;
    case ShapeEllipse:
      graphics.DrawEllipse(Pen{colour, 1.0f},
                           RectF(float(rect.x - 1), float(rect.y - 1), float(rect.width + 1), float(rect.height + 1)));
      break;
    case ShapeRoundedFilled:
      FillOutsideShape(graphics, border, colour, thickness, rect);
      DrawRoundOutline(graphics, border, colour, thickness, rect);
      break;
    default: DrawRoundOutline(graphics, border, colour, thickness, rect); break;
  }
}

void DrawBevel(Canvas& graphics, Argb light, Argb dark, int thickness, Rect r) {
  const Pen lightPen{light, 1.0f};
  const Pen darkPen{dark, 1.0f};
  // Each ring sits one pixel inside the last: a 10 x 6 rectangle at thickness 5 gets rings of 10 x
  // 6, 8 x 4 and 6 x 2, then stops at 4 x 0.
  for (int ring = 0; ring < thickness && HasArea(r); ++ring) {
    const float left = float(r.x), top = float(r.y);
    const float right = float(r.x + r.width - 1), bottom = float(r.y + r.height - 1);
    graphics.DrawLine(lightPen, {left, top}, {left, bottom});
    graphics.DrawLine(lightPen, {left, top}, {right, top});
    // The dark lines start one pixel in, so the top-right and bottom-left corner pixels stay
    // light.
    graphics.DrawLine(darkPen, {right, top + 1}, {right, bottom});
    graphics.DrawLine(darkPen, {left + 1, bottom}, {right, bottom});
    r = {r.x + 1, r.y + 1, r.width - 2, r.height - 2};
  }
}

void DrawRoundOutline(Canvas& graphics, const Border& border, Argb colour, int thickness, Rect r) {
  if (!HasArea(r)) return;
  const Pen pen{colour, 1.0f};
  DrawRoundRing(graphics, border, pen, r);
  SmoothingScope smoothing(graphics);  // restores the mode even when the rings run out of room
  // thickness 3 draws its i = 1 pair without smoothing and its i = 2 pair with the saved mode; at
  // thickness 2 the saved mode is set back at once. The area test comes before the narrowing, so a
  // last ring may have no size and add an empty path.
  for (int i = 1; i <= thickness - 1 && HasArea(r); ++i) {
    if (i == 1) graphics.SetSmoothingMode(platform::paint::SmoothingModeNone);
    if (i == thickness - 1) graphics.SetSmoothingMode(smoothing.Saved());
    r.x += 1, r.width -= 2;
    DrawRoundRing(graphics, border, pen, r);
    r.y += 1, r.height -= 2;
    DrawRoundRing(graphics, border, pen, r);
  }
}

void FillRoundShape(Canvas& graphics, const Border& border, const Brush& brush, Argb outlineColour, Rect r) {
  Path path;
  AddRoundRectPath(border, path, r.x, r.y, r.width, r.height);
  // A radius of 0 or less builds an empty path, and then neither fill nor outline is drawn.
  if (path.IsEmpty()) return;
  graphics.FillPath(brush, path);
  graphics.DrawPath(Pen{outlineColour, 1.0f}, path);
}

void AddRoundRectPath(const Border& border, Path& path, int x, int y, int w, int h) {
  path.Reset();
  if (w <= 0 || h <= 0) return;
  // Computed in 64 bits, so doubling a large radius cannot overflow.
  const std::int64_t d = 2 * std::int64_t(border.radius);
  if (d > w || d > h) {
    // radius 30 over 40 x 100 gives d 60, q 1 and the ellipse (x, y + 1, 40, 98); over 100 x 40, q
    // is 0 and the ellipse fills the rectangle.
    const std::int64_t q = d / w;
    const std::int64_t height = h - 2 * q;
    if (height > 0) path.AddEllipse(RectF(float(x), float(y + q), float(w), float(height)));
    return;
  }
  if (d <= 0) return;  // arcs of no size: an empty outline
  const float fd = float(d);
  path.AddArc(RectF(float(x), float(y), fd, fd), 180, 90);
  float e = fd;
  // At d 20 the right and bottom arcs are 21 wide and start one pixel further in: x 0, w 100 puts
  // them at 78 to 99, where other diameters also end at x + w - 1 = 99.
  if (d == 20) {
    e = 21;
    w -= 1, h -= 1;
  }
  const float right = float(x + w - d - 1), bottom = float(y + h - d - 1);
  path.AddArc(RectF(right, float(y), e, e), 270, 90);
  path.AddArc(RectF(right, bottom, e, e), 0, 90);
  path.AddArc(RectF(float(x), bottom, e, e), 90, 90);
  path.CloseFigure();
}

Region ShapeClipRegion(const Border& border, const Rect& r) {
  if (!HasArea(r)) return EmptyRegion();
  switch (border.shape) {
    case ShapeRect: return Region(Rect{r.x, r.y, r.width + 1, r.height + 1});
    case ShapeEllipse: return Region::Ellipse(Rect{r.x - 1, r.y - 1, r.width + 3, r.height + 3});
    default: break;
  }
  const int radius = border.radius > 0 ? border.radius : 0;
  const int corner = 2 * radius + 1;
  // Narrower than 2r: two rounded rectangles 4r + 1 wide, one from x and one ending at x + w + 2,
  // are intersected; r 10, w 15 keeps x to x + 17.
  if (r.width < 2 * radius) {
    Region left = Region::RoundRect(Rect{r.x, r.y, 4 * radius + 1, r.height + 2}, corner, corner);
    left.Combine(Region::RoundRect(Rect{r.x + r.width + 1 - 4 * radius, r.y, 4 * radius + 1, r.height + 2},
                                   corner, corner),
                 CombineMode::Intersect);
    return left;
  }
  return Region::RoundRect(Rect{r.x, r.y, r.width + 1, r.height + 1}, corner, corner);
}

void ClipToShape(const Border& border, Canvas& graphics, CombineMode mode, Rect rect) {
  graphics.SetClip(ShapeClipRegion(border, rect), mode);
}

std::unique_ptr<platform::paint::Bitmap> CreateBitmapFromMemDC(const MemDC& memDC) {
  if (memDC.surface().IsNull()) return nullptr;
  auto bitmap = std::make_unique<platform::paint::Bitmap>(memDC.surface().ToBitmap());
  if (bitmap->IsNull()) return nullptr;
  return bitmap;
}
