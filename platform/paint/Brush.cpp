/*
 * Factory functions that fill in the Brush value for each kind, plus the validated setter for
 * preset stops.
 */
#include "platform/paint/Brush.h"

namespace platform::paint {

Brush Brush::Solid(Argb colour) {
  Brush brush;
  // Both stops hold the same colour, so StopColours always has two entries.
  brush.colours_ = {colour, colour};
  return brush;
}

Brush Brush::LinearGradient(const Rect& rect, Argb from, Argb to, LinearGradientMode mode) {
  Brush brush;
  brush.kind_ = Kind::LinearGradient;
  brush.colours_ = {from, to};
  brush.area_ = rect;
  brush.mode_ = mode;
  return brush;
}

Brush Brush::PathGradient(const RectF& ellipse) {
  Brush brush;
  brush.kind_ = Kind::PathGradient;
  brush.colours_ = {0xFFFFFFFFu, 0xFFFFFFFFu};
  brush.area_ = ellipse;
  // For an ellipse {0, 0, 10, 4}, the default centre is (5, 2).
  brush.centre_ = {ellipse.x + ellipse.width / 2, ellipse.y + ellipse.height / 2};
  return brush;
}

void Brush::SetPresetBlend(std::vector<Argb> colours, std::vector<float> positions) {
  // Invalid input leaves the current stops in place rather than failing.
  if (colours.size() < 2 || colours.size() != positions.size()) return;
  colours_ = std::move(colours);
  positions_ = std::move(positions);
}

}  // namespace platform::paint
