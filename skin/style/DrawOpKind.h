#pragma once
// What a drawing operation does: the values of DrawOp::kind. A kind outside
// 0 to 24 draws nothing and rendering goes on with the next operation.
enum DrawOpKind : int {
  OpSolidFill = 0,            // rect, colour1: fills rect in the layer shape
  OpRadialGradient = 1,       // rect, colour1 (centre), colour2 (rim): fills the ellipse of rect
  OpLinearGradient = 2,       // rect, colour1, colour2, param (direction), value1 (stop)
  OpThreeColourGradient = 3,  // rect, colour1..3, param (direction), value1 (middle stop)
  OpRepeatingGradient = 4,    // rect, colour1..3, param (period in pixels), horizontal
  OpImage = 5,                // param: index into Layer::images
  OpText = 6,                 // rect, colour1, param: index into Layer::texts
  OpHaloText = 7,             // rect, colour1 (text), colour2 (halo), param, value1 (must be 0), value2 (radius)
  OpShadow = 8,               // regionIndex1, colour1, param (blur radius)
  OpSmoothingMode = 9,        // param: smoothing mode for the rest of the paint
  OpAntiAlias = 10,           // smoothing mode anti-alias for the rest of the paint
  OpColourEffect = 11,        // rect, param (1 brighten, 2 grey): recolours the pixels under rect
  OpTopBar = 12,              // rect, colour1..3, param (thickness), value1..3 (stops)
  OpLeftBar = 13,
  OpRightBar = 14,
  OpBottomBar = 15,
  OpTopBevel = 16,            // the bars as trapezoids with mitred ends
  OpLeftBevel = 17,
  OpRightBevel = 18,
  OpBottomBevel = 19,
  OpShapeRegion = 20,         // rect, shape: the operation's region becomes its shape
  OpCombineRegions = 21,      // regionIndex1 (target), regionIndex2 (source), param (combine mode)
  OpCombineToNew = 22,        // region = copy of regionIndex1's combined with regionIndex2's by param
  OpClipToRegion = 23,        // regionIndex1: clips the layer's later drawing
  OpClipToLayerShape = 24,    // clips the layer's later drawing to the layer shape again
};
