/*
 * The constructor pulls the target's pixels under the painted rectangle into a surface of that
 * size, the destructor pushes the surface back, and Covers tells a layer whether an area made that
 * whole round trip.
 */
#include "skin/style/MemDC.h"

namespace {

using platform::paint::Rect;

// Edges may touch: (0, 0, 10, 10) lies inside (0, 0, 10, 10).
bool Inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

}  // namespace

MemDC::MemDC(platform::paint::Surface& target, const Rect& rect) : target_(target), rect_(rect) {
  if (rect.width <= 0 || rect.height <= 0) return;
  surface_ = platform::paint::Surface({rect.width, rect.height});
  if (surface_.IsNull()) return;
  surface_.SetOrigin({rect.x, rect.y});
  surface_.CopyFrom(target_, rect_, {rect.x, rect.y});
}

MemDC::~MemDC() {
  if (!surface_.IsNull()) target_.CopyFrom(surface_, rect_, {rect_.x, rect_.y});
}

bool MemDC::Covers(const Rect& area) const {
  if (surface_.IsNull() || target_.IsNull()) return false;
  const platform::paint::Size size = target_.GetSize();
  const Rect targetArea{target_.Origin().x, target_.Origin().y, size.width, size.height};
  return Inside(area, rect_) && Inside(area, targetArea);
}
