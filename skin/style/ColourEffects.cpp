/*
 * Builds the brighten and grey colour matrices and hands out one lazily built instance of each by
 * effect number.
 */
#include "skin/style/ColourEffects.h"

using platform::paint::ColourMatrix;

ColourMatrix BrightenMatrix() {
  ColourMatrix matrix = ColourMatrix::Identity();
  for (int c = 0; c < 3; ++c) {
    matrix.m[c][c] = 1.05f;
    // Row 4 holds the offsets: it adds 0.05 to each colour channel.
    matrix.m[4][c] = 0.05f;
  }
  return matrix;
}

ColourMatrix GreyMatrix() {
  ColourMatrix matrix = ColourMatrix::Identity();
  const float weights[3] = {0.3f, 0.59f, 0.11f};
  for (int in = 0; in < 3; ++in) {
    // Every output channel gets the same weighted sum: (200, 100, 50) gives 124.5.
    for (int out = 0; out < 3; ++out) matrix.m[in][out] = weights[in];
  }
  return matrix;
}

const ColourMatrix* EffectMatrix(int effect) {
  static const ColourMatrix brighten = BrightenMatrix();
  static const ColourMatrix grey = GreyMatrix();
  switch (effect) {
    case 1: return &brighten;
    case 2: return &grey;
    default: return nullptr;
  }
}
