#pragma once
// One drawing operation of a layer: a value record. Copying an operation
// copies its region, so a copy never shares one with its source.
// UI thread only.
#include <optional>

#include "platform/paint/Geometry.h"
#include "platform/paint/Region.h"

struct DrawOp {
  // The operation's area. Width and height both 0 mean the layer rectangle:
  // rendering writes Layer::rect here before executing the operation, and it
  // stays until Layer::ResetOps sets width and height back to 0. Only both 0
  // stand for the layer rectangle; a width or height 0 alone is kept.
  platform::paint::Rect rect{};
  platform::paint::Argb colour1 = 0;  // fill, text, gradient start or centre, shadow
  platform::paint::Argb colour2 = 0;  // gradient end or rim, middle stop, halo
  platform::paint::Argb colour3 = 0;  // third gradient colour
  int kind = 0;                       // a DrawOpKind
  int shape = 0;                      // a BorderShape; 0 takes the layer's outer border shape when rendered
  int param = 0;                      // kind-dependent integer (see DrawOpKind)
  float value1 = 0;
  float value2 = 0;
  float value3 = 0;
  int regionIndex1 = 0;  // index in the same layer's ops of the first region operand
  int regionIndex2 = 0;  // index in the same layer's ops of the second region operand
  // Made by the region kinds (OpShapeRegion, OpCombineToNew); empty until
  // one stores it. A new region replaces the old one.
  std::optional<platform::paint::Region> region{};
};
