// The fills, gradients, edge bars and bevels, smoothing switches and the
// kinds that draw nothing, probed at chosen pixels. Expected gradient
// colours come from the stop formulas: with pixel centres on integers, a
// gradient over (x, y, w, h) is at t = (px - x) / w at pixel px.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "tests/skin/style/StyleTestSupport.h"

namespace {

using namespace style_test;

// Opaque grey of level 255 t (black to white gradients).
Argb Grey(double t) {
  // t is clamped to 0..1, then scaled and rounded. For example, t = 0.5 gives lround(127.5) = 128,
  // and t = 1.2 gives 255.
  const unsigned v = unsigned(std::lround(255 * std::clamp(t, 0.0, 1.0)));
  return platform::paint::MakeArgb(255, v, v, v);
}

// One pixel to check and the colour expected there.
struct Probe {
  int x, y;
  Argb colour;
};

struct GradientCase {
  const char* name;
  Rect layer;
  // Fills in the layer's one operation. Each case assigns the whole operation, so every field it
  // does not name is zero.
  std::function<void(DrawOp&)> setUp;
  std::vector<Probe> probes;
};

// Runs one operation on a black backdrop and checks its probes within 3.
void RunGradientCase(const GradientCase& c) {
  Style style;
  Layer layer(c.layer);
  // AddOp appends a zeroed operation and returns its index, which the set-up then overwrites.
  c.setUp(layer.ops[layer.AddOp()]);
  style.layers.push_back(layer);
  // The backdrop extends two pixels past the layer, so probes just outside it still read the
  // untouched black. For example, (36, 10) lies outside the 35-wide layer.
  Surface target = Backdrop(c.layer.x + c.layer.width + 2, c.layer.y + c.layer.height + 2, kBlack);
  Paint(style, target);
  for (const Probe& p : c.probes) {
    // Gradients are compared within 3 per channel to allow for rounding in the blend.
    EXPECT_TRUE(ColourNear(target.PixelAt(p.x, p.y), p.colour, 3)) << c.name << " at " << p.x << "," << p.y;
  }
}

TEST(DrawOpKinds, GradientsAndBars) {
  const Rect bar{0, 0, 100, 20};
  const GradientCase cases[] = {
      {"linear, stop 0.25: flat to the stop, then blends", bar,
       [](DrawOp& op) {
         // Black holds until t = 0.25, then the blend runs over the remaining 0.75. For example, x
         // = 50 gives (0.5 - 0.25) / 0.75, and x = 90 gives 0.65 / 0.75.
         op = {.colour1 = kBlack, .colour2 = kWhite, .kind = OpLinearGradient, .param = 0, .value1 = 0.25f};
       },
       {{10, 10, Grey(0)}, {50, 10, Grey(0.25 / 0.75)}, {90, 10, Grey(0.65 / 0.75)}}},
      {"linear, stop -0.25: blends to 0.75, then flat", bar,
       [](DrawOp& op) {
         // A negative stop makes the blend end at 0.75 instead. x = 30 gives 0.3 / 0.75 = 0.4, x =
         // 60 gives 0.8, and x = 90 is flat white.
         op = {.colour1 = kBlack, .colour2 = kWhite, .kind = OpLinearGradient, .param = 0, .value1 = -0.25f};
       },
       {{30, 10, Grey(0.4)}, {60, 10, Grey(0.8)}, {90, 10, Grey(1)}}},
      {"linear, stop above 1: clamped, colour1 all along", bar,
       [](DrawOp& op) {
         // The stop is clamped to 1, so the blend never starts and every probe reads colour1.
         op = {.colour1 = kBlack, .colour2 = kWhite, .kind = OpLinearGradient, .param = 0, .value1 = 1.5f};
       },
       {{50, 10, Grey(0)}, {99, 10, Grey(0)}}},
      {"linear, vertical", bar,
       [](DrawOp& op) { op = {.colour1 = kBlack, .colour2 = kWhite, .kind = OpLinearGradient, .param = 1}; },
       {{50, 5, Grey(0.25)}, {50, 15, Grey(0.75)}}},
      {"linear, forward diagonal: one colour along the other diagonal", bar,
       [](DrawOp& op) { op = {.colour1 = kBlack, .colour2 = kWhite, .kind = OpLinearGradient, .param = 2}; },
       {{1, 1, Grey(0.03)}, {98, 1, Grey(0.515)}, {1, 19, Grey(0.48)}, {50, 10, Grey(0.5)}}},
      {"linear, backward diagonal: from the top-right corner", bar,
       [](DrawOp& op) { op = {.colour1 = kBlack, .colour2 = kWhite, .kind = OpLinearGradient, .param = 3}; },
       {{99, 1, Grey(0.03)}, {1, 1, Grey(0.52)}, {50, 10, Grey(0.5)}, {1, 19, Grey(0.97)}}},
      {"linear, direction 4: nothing", bar,
       [](DrawOp& op) { op = {.colour1 = kWhite, .colour2 = kWhite, .kind = OpLinearGradient, .param = 4}; },
       {{50, 10, kBlack}}},
      {"three colours, middle stop 0.5", bar,
       [](DrawOp& op) {
         // Black at t = 0, white at the middle stop, and black at t = 1. For example, x = 25 is
         // halfway up (0.5), and x = 75 is halfway down.
         op = {.colour1 = kBlack, .colour2 = kWhite, .colour3 = kBlack, .kind = OpThreeColourGradient,
               .value1 = 0.5f};
       },
       {{25, 10, Grey(0.5)}, {50, 10, Grey(1)}, {75, 10, Grey(0.5)}}},
      {"three colours, middle stop 0.2", bar,
       [](DrawOp& op) {
         // White sits at x = 20. x = 10 is halfway up, and x = 60 is (0.6 - 0.2) / 0.8 = 0.5 of
         // the way down.
         op = {.colour1 = kBlack, .colour2 = kWhite, .colour3 = kBlack, .kind = OpThreeColourGradient,
               .value1 = 0.2f};
       },
       {{10, 10, Grey(0.5)}, {20, 10, Grey(1)}, {60, 10, Grey(0.5)}}},
      {"repeating, period 10 over 35: three and a half bands from x", {0, 0, 35, 20},
       [](DrawOp& op) {
         // Each 10-pixel band runs black, white, black. x = 33 is 3 into its band, 0.3 / 0.5 = 0.6
         // of the way up, and x = 36 is past the 35-wide layer.
         op = {.colour1 = kBlack, .colour2 = kWhite, .colour3 = kBlack, .kind = OpRepeatingGradient, .param = 10};
       },
       {{0, 10, Grey(0)}, {5, 10, Grey(1)}, {10, 10, Grey(0)}, {25, 10, Grey(1)}, {33, 10, Grey(0.6)},
        {36, 10, kBlack}}},
      {"repeating, band starts at the operation's x", {0, 0, 40, 20},
       [](DrawOp& op) {
         // The operation's own rectangle starts at x = 3, so the bands shift with it: black at 3,
         // white at 8, and black again at 13.
         op = {.rect = {3, 0, 30, 20}, .colour1 = kBlack, .colour2 = kWhite, .colour3 = kBlack,
               .kind = OpRepeatingGradient, .param = 10};
       },
       {{3, 10, Grey(0)}, {8, 10, Grey(1)}, {13, 10, Grey(0)}}},
      {"repeating, period 0: nothing", bar,
       [](DrawOp& op) { op = {.colour1 = kWhite, .kind = OpRepeatingGradient, .param = 0}; }, {{50, 10, kBlack}}},
      {"bottom bar, plain: colour1 at its top row to colour3", bar,
       [](DrawOp& op) { op = {.colour1 = kWhite, .colour3 = kBlack, .kind = OpBottomBar, .param = 4}; },
       {{50, 15, kBlack}, {50, 16, Grey(1)}, {50, 18, Grey(0.5)}, {50, 19, Grey(0.25)}}},
      {"top bar with a preset blend", bar,
       [](DrawOp& op) {
         // A bar 10 rows thick with its colours preset at 0, 0.5 and 1. Row 0 is black, row 5 is
         // white, and row 12 is below the bar.
         op = {.colour1 = kBlack, .colour2 = kWhite, .colour3 = kBlack, .kind = OpTopBar, .param = 10,
               .value1 = 0, .value2 = 0.5f, .value3 = 1};
       },
       {{50, 5, Grey(1)}, {50, 0, Grey(0)}, {50, 12, kBlack}}},
      {"left bar, stops inside 0..1 hold the end colours flat", bar,
       [](DrawOp& op) {
         // A bar 20 pixels wide, so x = 25 lies outside it. The stops at 0.25, 0.5 and 0.75 put
         // black at x = 10 and keep the end colours flat before and after.
         op = {.colour1 = kWhite, .colour2 = kBlack, .colour3 = kWhite, .kind = OpLeftBar, .param = 20,
               .value1 = 0.25f, .value2 = 0.5f, .value3 = 0.75f};
       },
       {{2, 10, Grey(1)}, {10, 10, Grey(0)}, {18, 10, Grey(1)}, {25, 10, kBlack}}},
      {"right bar, plain", bar,
       [](DrawOp& op) { op = {.colour1 = kBlack, .colour3 = kWhite, .kind = OpRightBar, .param = 10}; },
       {{89, 10, kBlack}, {90, 10, Grey(0)}, {95, 10, Grey(0.5)}}},
      {"bar of thickness 0 or less: nothing", bar,
       [](DrawOp& op) { op = {.colour1 = kWhite, .colour3 = kWhite, .kind = OpTopBar, .param = -3}; },
       {{50, 0, kBlack}}},
  };
  // Each case paints on a surface of its own, so the cases do not affect one another.
  for (const GradientCase& c : cases) RunGradientCase(c);
}

TEST(DrawOpKinds, FourBevelsMakeAFrameWithoutGapsOrOverlaps) {
  Style style;
  Layer layer({0, 0, 40, 30});
  // Loops over every kind from OpTopBevel to OpBottomBevel, giving four bevels 5 pixels thick at
  // half-transparent red.
  for (int kind = OpTopBevel; kind <= OpBottomBevel; ++kind) {
    DrawOp& op = layer.ops[layer.AddOp()];
    op = {.colour1 = 0x80FF0000u, .colour3 = 0x80FF0000u, .kind = kind, .param = 5};
  }
  style.layers.push_back(layer);
  Surface target = Backdrop(40, 30, kBlack);
  Paint(style, target);
  // Read from a pixel that only the top bevel covers. An overlap would blend twice and differ from
  // it, and a gap would stay black.
  const Argb once = target.PixelAt(20, 2);  // half red over black, drawn once
  ASSERT_NE(once, kBlack);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) {
      // The frame is the 5-pixel band along each of the four edges. The 30 by 20 inside must stay
      // black.
      const bool frame = x < 5 || x >= 35 || y < 5 || y >= 25;
      ASSERT_EQ(target.PixelAt(x, y), frame ? once : kBlack) << x << "," << y;
    }
  }
}

TEST(DrawOpKinds, SolidFillsFollowTheLayerShape) {
  struct Case {
    const char* name;
    int shape;
    int radius;
    Argb colour;
    std::vector<Probe> probes;
  } cases[] = {
      {"transparent fill leaves the pixels", ShapeRect, 0, 0x00000000u, {{10, 10, kWhite}}},
      {"rectangle", ShapeRect, 0, kRed, {{1, 1, kRed}, {39, 19, kRed}}},
      {"no shape draws nothing", 0, 0, kRed, {{20, 10, kWhite}}},
      {"ellipse", ShapeEllipse, 0, kRed, {{20, 10, kRed}, {1, 1, kWhite}}},
      {"rounded: filled and outlined in the colour", ShapeRounded, 6, kRed,
       {{20, 10, kRed}, {20, 0, kRed}, {0, 10, kRed}, {0, 0, kWhite}}},
  };
  for (const auto& c : cases) {
    Style style;
    // The shape in borders[0] decides what the fill covers: a shape of 0 draws nothing, and the
    // ellipse leaves its corners white.
    Layer layer = FillLayer({0, 0, 40, 20}, c.colour);
    layer.borders[0].shape = c.shape;
    layer.borders[0].radius = c.radius;
    style.layers.push_back(layer);
    Surface target = Backdrop(40, 20);
    Paint(style, target);
    // With radius 6, the middles of the edges are filled but the corner (0, 0) is not.
    for (const Probe& p : c.probes) EXPECT_EQ(target.PixelAt(p.x, p.y), p.colour) << c.name << " " << p.x;
  }
}

TEST(DrawOpKinds, RadialGradientFillsOnlyItsEllipse) {
  Style style;
  Layer layer({0, 0, 40, 40});
  DrawOp& op = layer.ops[layer.AddOp()];
  op = {.colour1 = kWhite, .colour2 = kBlack, .kind = OpRadialGradient};
  style.layers.push_back(layer);
  // A blue backdrop shows anything outside the ellipse. At (20, 10), halfway out from the centre,
  // the colour should be about grey 0.5.
  Surface target = Backdrop(41, 41, kBlue);
  Paint(style, target);
  EXPECT_TRUE(ColourNear(target.PixelAt(20, 20), kWhite, 8));
  EXPECT_TRUE(ColourNear(target.PixelAt(20, 10), Grey(0.5), 10));
  EXPECT_EQ(target.PixelAt(2, 2), kBlue);
  EXPECT_EQ(target.PixelAt(38, 38), kBlue);
}

TEST(DrawOpKinds, UnknownKindsDrawNothingAndTheNextOperationRuns) {
  // None of these values is a known kind. The second operation must still fill the right half blue
  // while the left half stays white.
  for (int kind : {25, -1, 1000}) {
    Style style;
    Layer layer({0, 0, 20, 10});
    AddKind(layer, kind, kRed);
    AddKind(layer, OpSolidFill, kBlue, {10, 0, 10, 10});
    style.layers.push_back(layer);
    Surface target = Backdrop(20, 10);
    Paint(style, target);
    EXPECT_EQ(target.PixelAt(3, 5), kWhite) << kind;
    EXPECT_EQ(target.PixelAt(15, 5), kBlue) << kind;
  }
}

TEST(DrawOpKinds, SmoothingModeCarriesOverToLaterLayersOfThePaint) {
  // An ellipse's rim pixel is blended when smoothed and pure when not.
  auto rim = [](std::vector<int> modeOps) {
    Style style;
    // The first layer only carries the mode operations. Its mode has to last into the second
    // layer's paint to affect the ellipse.
    Layer first({0, 0, 1, 1});
    for (int mode : modeOps) {
      DrawOp& op = first.ops[first.AddOp()];
      // A negative value is sent as an anti-alias operation. Any other value is a smoothing-mode
      // operation whose param is the mode, where 3 turns smoothing off.
      op.kind = mode < 0 ? OpAntiAlias : OpSmoothingMode;
      op.param = mode;
    }
    style.layers.push_back(first);
    Layer second = FillLayer({0, 0, 40, 40}, kRed);
    second.borders[0].shape = ShapeEllipse;
    style.layers.push_back(second);
    Surface target = Backdrop(41, 41);
    Paint(style, target);
    std::vector<Argb> row;
    // Row 8 crosses the ellipse's rim on its left side, where smoothing shows up as blended
    // pixels.
    for (int x = 0; x < 20; ++x) row.push_back(target.PixelAt(x, 8));
    return row;
  };
  auto blended = [](const std::vector<Argb>& row) {
    for (Argb p : row) {
      // Any pixel that is neither white nor red counts as a blend.
      if (p != kWhite && p != kRed) return true;
    }
    return false;
  };
  EXPECT_TRUE(blended(rim({})));              // the paint's anti-aliasing
  EXPECT_FALSE(blended(rim({3})));            // none
  EXPECT_TRUE(blended(rim({3, -1})));         // none, then anti-alias again
  EXPECT_TRUE(blended(rim({42})));            // an unknown mode changes nothing
}

TEST(DrawOpKinds, ShapeRegionsByShape) {
  struct Case {
    const char* name;
    int shape;
    bool centre, corner;
  } cases[] = {
      {"rectangle", ShapeRect, true, true},
      {"ellipse", ShapeEllipse, true, false},
      {"rounded, with the layer's radius", ShapeRounded, true, false},
      {"rounded with fill: empty", ShapeRoundedFilled, false, false},
      {"unknown: empty", 9, false, false},
  };
  for (const auto& c : cases) {
    Style style;
    Layer layer({0, 0, 40, 40});
    // The rounded shape region takes its radius from the layer's first border.
    layer.borders[0].radius = 8;
    const int index = AddKind(layer, OpShapeRegion, 0, {0, 0, 40, 40});
    layer.ops[index].shape = c.shape;
    style.layers.push_back(layer);
    Surface target = Backdrop(40, 40);
    Paint(style, target);
    // The region is read from the style's layer after Paint, not from the local layer that was
    // copied into the style.
    const auto& region = style.layers[0].ops[index].region;
    ASSERT_TRUE(region.has_value()) << c.name;
    EXPECT_EQ(region->Contains(20, 20), c.centre) << c.name;
    EXPECT_EQ(region->Contains(0, 0), c.corner) << c.name;
    // Only the region is computed: the white backdrop must show no ink.
    EXPECT_EQ(InkBox(target, kWhite).width, 0) << c.name << ": region operations draw nothing";
  }
}

}  // namespace
