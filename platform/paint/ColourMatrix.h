#pragma once
// A GDI+ colour matrix: 5 by 5 floats; row i is the input component (red,
// green, blue, alpha, constant 1), column j the output one (red, green,
// blue, alpha, w). Applied to straight (not premultiplied) colours.
#include <array>

#include "platform/paint/Geometry.h"

namespace platform::paint {

struct ColourMatrix {
  std::array<std::array<float, 5>, 5> m{};

  static ColourMatrix Identity();
  // The colour through the matrix: components scaled to 0.0 to 1.0,
  // combined, clamped to 0.0 to 1.0 and truncated back to 8 bits.
  Argb Apply(Argb colour) const;
};

}  // namespace platform::paint
