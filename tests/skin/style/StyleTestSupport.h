#pragma once
// Small helpers for the style engine's tests: opaque backdrops, one-fill
// layers, colour comparison with a tolerance and the box of drawn pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/paint/Geometry.h"
#include "platform/paint/Surface.h"
#include "skin/style/Layer.h"
#include "skin/style/Style.h"

namespace style_test {

using platform::paint::AlphaOf;
using platform::paint::Argb;
using platform::paint::BlueOf;
using platform::paint::GreenOf;
using platform::paint::Rect;
using platform::paint::RedOf;
using platform::paint::Surface;

constexpr Argb kWhite = 0xFFFFFFFFu;
constexpr Argb kBlack = 0xFF000000u;
constexpr Argb kRed = 0xFFFF0000u;
constexpr Argb kBlue = 0xFF0000FFu;
constexpr Argb kGreen = 0xFF00FF00u;

// width by height opaque pixels of colour, origin (0, 0).
inline Surface Backdrop(int width, int height, Argb colour = kWhite) {
  Surface surface({width, height});
  surface.Pixels().Fill(colour);
  return surface;
}

inline Rect Whole(const Surface& surface) {
  return {surface.Origin().x, surface.Origin().y, surface.GetSize().width, surface.GetSize().height};
}

// Adds an operation of kind over rect (0, 0, 0, 0: the layer rectangle) in
// colour1; its index.
inline int AddKind(Layer& layer, int kind, Argb colour1 = 0, Rect rect = {}) {
  const int index = layer.AddOp();
  layer.ops[index].kind = kind;
  layer.ops[index].colour1 = colour1;
  layer.ops[index].rect = rect;
  return index;
}

inline Layer FillLayer(Rect rect, Argb colour) {
  Layer layer(rect);
  AddKind(layer, OpSolidFill, colour);
  return layer;
}

inline void Paint(Style& style, Surface& target) { style.Draw(target, Whole(target)); }

inline ::testing::AssertionResult ColourNear(Argb actual, Argb expected, int tolerance) {
  const int channels[4][2] = {{AlphaOf(actual), AlphaOf(expected)}, {RedOf(actual), RedOf(expected)},
                              {GreenOf(actual), GreenOf(expected)}, {BlueOf(actual), BlueOf(expected)}};
  for (const auto& c : channels) {
    if (std::abs(c[0] - c[1]) > tolerance) {
      char text[80];
      std::snprintf(text, sizeof text, "0x%08X is not within %d of 0x%08X", unsigned(actual), tolerance,
                    unsigned(expected));
      return ::testing::AssertionFailure() << text;
    }
  }
  return ::testing::AssertionSuccess();
}

// The smallest rectangle holding every pixel that differs from background;
// width 0 when none does.
inline Rect InkBox(const Surface& surface, Argb background) {
  const Rect whole = Whole(surface);
  int left = whole.x + whole.width, top = whole.y + whole.height, right = whole.x - 1, bottom = whole.y - 1;
  for (int y = whole.y; y < whole.y + whole.height; ++y) {
    for (int x = whole.x; x < whole.x + whole.width; ++x) {
      if (surface.PixelAt(x, y) == background) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  if (right < left) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}

}  // namespace style_test
