#pragma once
// The shapes of borders, layers and drawing operations.

// Values of Border::shape and DrawOp::shape. Any other value means "no
// shape": routines that take a shape draw, clip or add nothing for it,
// except where their header says otherwise.
enum BorderShape : int {
  ShapeNone = 0,           // not set; an operation with shape 0 takes the layer shape when rendered
  ShapeRect = 1,           // rectangle
  ShapeRounded = 2,        // rounded rectangle
  ShapeEllipse = 3,        // ellipse inscribed in the rectangle
  ShapeRoundedFilled = 4,  // rounded rectangle whose corners outside the curve are filled in the border colour
};
