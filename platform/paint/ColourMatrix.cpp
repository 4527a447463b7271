/*
 * Builds the identity colour matrix and runs one straight ARGB colour through a matrix. Each
 * output channel is the sum of the scaled inputs, plus the constant 1, weighted by one matrix
 * column; it is then clamped and truncated to 8 bits.
 */
#include "platform/paint/ColourMatrix.h"

#include <algorithm>
#include <cmath>

namespace platform::paint {

ColourMatrix ColourMatrix::Identity() {
  ColourMatrix matrix;
  for (int i = 0; i < 5; ++i) matrix.m[i][i] = 1.0f;
  return matrix;
}

Argb ColourMatrix::Apply(Argb colour) const {
  const float in[5] = {RedOf(colour) / 255.0f, GreenOf(colour) / 255.0f, BlueOf(colour) / 255.0f,
                       AlphaOf(colour) / 255.0f, 1.0f};
  unsigned out[4];
  for (int j = 0; j < 4; ++j) {
    float sum = 0;
    for (int i = 0; i < 5; ++i) sum += in[i] * m[i][j];
    // The small bias keeps exact values (x/255 * 255) from truncating below.
    out[j] = static_cast<unsigned>(std::floor(std::clamp(sum, 0.0f, 1.0f) * 255.0f + 0.001f));
  }
  // Column 4 (w) is never read. Outputs are computed red, green, blue, alpha, so alpha is out[3]
  // and goes first into MakeArgb.
  return MakeArgb(out[3], out[0], out[1], out[2]);
}

}  // namespace platform::paint
