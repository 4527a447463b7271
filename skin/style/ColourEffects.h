#pragma once
// The two colour matrices of images and of OpColourEffect, on straight
// colours: brighten makes each colour channel 1.05 c + 0.05 (clamped),
// grey makes each 0.3 r + 0.59 g + 0.11 b; alpha is kept by both.
#include "platform/paint/ColourMatrix.h"

platform::paint::ColourMatrix BrightenMatrix();
platform::paint::ColourMatrix GreyMatrix();
// The matrix of effect 1 (brighten) or 2 (grey); null for any other value.
const platform::paint::ColourMatrix* EffectMatrix(int effect);
