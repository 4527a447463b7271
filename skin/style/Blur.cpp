#include "skin/style/Blur.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

using platform::paint::Bitmap;
using platform::paint::PixelFormat;

float BlurWeight(float x, float low, float middle, float high) {
  const float span = high - low;
  if (low <= x && x <= middle) {
    const float t = (x - low) / span;
    return 2 * t * t;
  }
  if (middle <= x && x <= high) {
    const float t = (x - high) / span;
    return 1 - 2 * t * t;
  }
  return 1;
}

std::vector<float> BlurKernel(int radius) {
  if (radius < 0) return {};
  std::vector<float> kernel(2 * std::size_t(radius) + 1);
  kernel[radius] = 1;
  const float middle = float((radius + 1) / 2);
  for (int i = 0; i < radius; ++i) {
    kernel[i] = kernel[2 * radius - i] = BlurWeight(float(i), 0, middle, float(radius + 1));
  }
  return kernel;
}

namespace {

// One line of n pixels, read every inStep and written every outStep. Taps
// outside the line are left out; sums are kept in floats, each addition
// rounded to float as it is made.
void BlurLine(const std::uint32_t* in, std::ptrdiff_t inStep, std::uint32_t* out, std::ptrdiff_t outStep, int n,
              const std::vector<float>& kernel, int radius) {
  for (int p = 0; p < n; ++p) {
    float weightSum = 0;
    float sums[4] = {0, 0, 0, 0};
    const int last = std::min(2 * radius, n - 1 - p + radius);
    for (int k = std::max(0, radius - p); k <= last; ++k) {
      const float w = kernel[k];
      const std::uint32_t pixel = in[(p - radius + k) * inStep];
      weightSum += w;
      for (int c = 0; c < 4; ++c) sums[c] += w * float((pixel >> (24 - 8 * c)) & 0xFF);
    }
    std::uint32_t result = 0;
    for (int c = 0; c < 4; ++c) {
      const double value = double(sums[c]) / double(weightSum);
      result |= std::uint32_t(std::min(255, int(value))) << (24 - 8 * c);
    }
    out[p * outStep] = result;
  }
}

}  // namespace

void BlurBitmap(Bitmap& destination, const Bitmap& source, int radius) {
  if (radius < 0 || source.IsNull() || destination.IsNull()) return;
  const int w = source.Width();
  const int h = source.Height();
  if (destination.Width() != w || destination.Height() != h) return;
  if (source.Format() != PixelFormat::Argb || destination.Format() != PixelFormat::Argb) return;
  // The vertical pass reads the horizontal result from its own copy, so no
  // row it reads has been blurred vertically already.
  std::unique_ptr<std::uint32_t[]> across(new (std::nothrow) std::uint32_t[std::size_t(w) * std::size_t(h)]);
  if (!across) return;
  const std::vector<float> kernel = BlurKernel(radius);
  for (int y = 0; y < h; ++y) BlurLine(source.Row(y), 1, across.get() + std::size_t(y) * w, 1, w, kernel, radius);
  // The pixels between one row and the next; any step serves one row.
  const std::ptrdiff_t rowStep = h > 1 ? destination.Row(1) - destination.Row(0) : 1;
  for (int x = 0; x < w; ++x) BlurLine(across.get() + x, w, destination.Row(0) + x, rowStep, h, kernel, radius);
}
