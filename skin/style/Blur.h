#pragma once
// The shadow blur: a separable kernel shaped by a quadratic ease-in-out
// curve, applied to straight (not premultiplied) ARGB with every channel
// averaged on its own. Any thread (pure functions on the given bitmaps).
#include <vector>

#include "platform/paint/Bitmap.h"

// The ease-in-out weight of x between low and high, 0.5 at middle: 2((x -
// low)/span)^2 up to middle (inclusive), 1 - 2((x - high)/span)^2 up to high,
// 1 outside low..high. span = high - low.
float BlurWeight(float x, float low, float middle, float high);
// The 2r + 1 weights: K[r] = 1, K[i] = K[2r - i] = BlurWeight(i, 0, (r+1)/2,
// r + 1). r = 0 gives {1}; a negative r an empty kernel.
std::vector<float> BlurKernel(int radius);
// Blurs source into destination (same size, straight ARGB): a horizontal
// pass, then a vertical pass over a copy of the horizontal result, so
// spreading is symmetric. Taps outside the bitmap are left out of the
// weighted mean. Does nothing when radius < 0, either bitmap is null, their
// sizes differ, or the working copy cannot be made.
void BlurBitmap(platform::paint::Bitmap& destination, const platform::paint::Bitmap& source, int radius);
