#pragma once
// The off-screen surface of one paint of a Style. It starts as a copy of the
// target's pixels under the painted rectangle, so translucent layers blend
// over what the window shows, and copies the result back in one block when
// it is destroyed, so the window never shows a half-drawn face. Its origin
// is the painted rectangle's top-left corner: drawing into it uses the
// target's logical coordinates. Lives for one call of Style::Draw.
// UI thread only.
#include "platform/paint/Geometry.h"
#include "platform/paint/Surface.h"

class MemDC {
 public:
  // Copies the target's pixels under rect (logical coordinates of target)
  // in. A rect of zero or negative size, or one too large to allocate,
  // gives a null surface that draws nothing and copies nothing back.
  MemDC(platform::paint::Surface& target, const platform::paint::Rect& rect);
  MemDC(const MemDC&) = delete;
  MemDC& operator=(const MemDC&) = delete;
  // Copies the surface back into the target under rect.
  ~MemDC();

  platform::paint::Surface& surface() { return surface_; }
  const platform::paint::Surface& surface() const { return surface_; }
  const platform::paint::Rect& rect() const { return rect_; }

  // True when every pixel of area was copied in from the target and will be
  // copied back: area lies inside both the painted rectangle and the
  // target's pixels. A layer is captured only from such a render.
  bool Covers(const platform::paint::Rect& area) const;

 private:
  platform::paint::Surface& target_;
  platform::paint::Rect rect_;
  platform::paint::Surface surface_;
};
