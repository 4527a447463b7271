#pragma once
// The look of one skinned control in one state: a stack of layers drawn
// first to last. Owners append built layers to `layers` (a copy, which
// renders afresh) and address them by index. UI thread only; a Style must
// not be drawn again while it is being drawn.
#include <vector>

#include "platform/paint/Geometry.h"
#include "platform/paint/Surface.h"
#include "skin/style/Layer.h"

class Style {
 public:
  // No layers; room for 5.
  Style();
  Style(const Style&) = default;
  Style& operator=(const Style&) = default;
  virtual ~Style() = default;

  // Paints every layer into rect of dc (dc's logical coordinates) through
  // an off-screen MemDC: copies dc's pixels in, renders each uncached layer
  // or copies the capture of a cached one, and copies the result back.
  // Anti-aliasing and the ClearType text hint hold for the whole paint
  // unless an operation changes the smoothing mode. Reports nothing; a
  // Style without layers leaves dc unchanged.
  void Draw(platform::paint::Surface& dc, const platform::paint::Rect& rect);

  std::vector<Layer> layers;
};
