#pragma once
// One of the three nested borders of a layer. A plain value; UI thread only.
#include "platform/paint/Geometry.h"

class Border {
 public:
  Border() = default;
  Border(const Border&) = default;
  Border& operator=(const Border&) = default;
  virtual ~Border() = default;

  // Outline colour; also the top and left edges of a ShapeRect border and
  // the corner fill of ShapeRoundedFilled.
  platform::paint::Argb colour = 0xFF000000u;
  // Right and bottom edges of a ShapeRect border; no other shape reads it.
  platform::paint::Argb colour2 = 0xFF000000u;
  // Pixels; 0 means the border is not drawn.
  int thickness = 0;
  // Corner radius of the rounded outline. The outer border's radius is also
  // the corner radius of the layer shape. A radius of 0 or less makes an
  // empty rounded outline (see AddRoundRectPath).
  int radius = 0;
  // A BorderShape; 0 only before Layer::SetRect.
  int shape = 0;
};
