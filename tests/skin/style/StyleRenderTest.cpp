// Drawing styles: the off-screen copy, operation defaults, captures, clips
// and borders.
#include <gtest/gtest.h>

#include "tests/skin/style/StyleTestSupport.h"

namespace {

using namespace style_test;

TEST(StyleDraw, AStyleWithoutLayersLeavesTheTargetAsItWas) {
  Style style;
  // The backdrop is translucent, so even a write of the same colour blended over it would change
  // it.
  Surface target = Backdrop(20, 10, 0x80402010u);
  Paint(style, target);
  EXPECT_EQ(target.PixelAt(0, 0), 0x80402010u);
  EXPECT_EQ(target.PixelAt(19, 9), 0x80402010u);
}

TEST(StyleDraw, DrawsIntoTheTargetsLogicalCoordinates) {
  Style style;
  style.layers.push_back(FillLayer({30, 30, 10, 10}, kRed));
  Surface target = Backdrop(20, 20);
  // PixelAt takes the logical coordinates that the origin shifts. The surface's pixel 0 is logical
  // x 25, and the layer at 30 to 39 lands on surface pixels 5 to 14.
  target.SetOrigin({25, 25});  // a paint of part of a window
  style.Draw(target, {25, 25, 20, 20});
  EXPECT_EQ(target.PixelAt(35, 35), kRed);
  EXPECT_EQ(target.PixelAt(27, 27), kWhite);
}

TEST(StyleCapture, ACachedLayerKeepsItsPixelsUntilResetOps) {
  Style style;
  style.layers.push_back(FillLayer({0, 0, 20, 10}, kRed));
  Surface first = Backdrop(20, 10);
  Paint(style, first);
  // The first full paint of the layer stores a capture and marks the layer cached.
  EXPECT_EQ(style.layers[0].cached, 1);

  // Changing an operation does not clear the cache, so the second paint still shows red. Only
  // ResetOps(-1) sets cached back to 0 and makes the blue visible.
  style.layers[0].ops[0].colour1 = kBlue;
  Surface second = Backdrop(20, 10);
  Paint(style, second);
  EXPECT_EQ(second.PixelAt(10, 5), kRed) << "drawn from the capture";

  style.layers[0].ResetOps(-1);
  EXPECT_EQ(style.layers[0].cached, 0);
  Surface third = Backdrop(20, 10);
  Paint(style, third);
  EXPECT_EQ(third.PixelAt(10, 5), kBlue);
}

TEST(StyleCapture, LayersWithoutAreaDrawNothingAndAreNeverCached) {
  const Rect rects[] = {{2, 2, 0, 5}, {2, 2, 5, 0}, {2, 2, -4, 5}, {2, 2, 5, -4}};
  for (const Rect& rect : rects) {
    Style style;
    Layer layer = FillLayer(rect, kRed);
    // A border is added so that no part of the layer, neither fill nor border, may draw when the
    // rectangle has no area.
    layer.borders[0].thickness = 2;
    style.layers.push_back(layer);
    for (int paint = 0; paint < 2; ++paint) {
      Surface target = Backdrop(12, 12);
      Paint(style, target);
      EXPECT_EQ(InkBox(target, kWhite).width, 0) << rect.width << "x" << rect.height;
      EXPECT_EQ(style.layers[0].cached, 0);
    }
  }
}

TEST(StyleCapture, APaintThatDoesNotCoverTheLayerIsNotCached) {
  struct Case {
    const char* name;
    Rect targetArea;  // the part of the window the paint surface holds
    Rect drawArea;    // the rectangle handed to Style::Draw
  } cases[] = {
      {"surface of part of the window", {0, 0, 15, 10}, {0, 0, 15, 10}},
      {"surface starting inside the layer", {5, 0, 30, 10}, {5, 0, 30, 10}},
      {"draw rectangle smaller than the layer", {0, 0, 30, 10}, {0, 0, 10, 10}},
  };
  for (const Case& c : cases) {
    Style style;
    style.layers.push_back(FillLayer({0, 0, 20, 10}, kRed));
    Surface partial = Backdrop(c.targetArea.width, c.targetArea.height);
    partial.SetOrigin({c.targetArea.x, c.targetArea.y});
    // In every case, either the surface or the draw rectangle leaves part of the 20 by 10 layer
    // out. A capture taken then would be incomplete, so none is taken.
    style.Draw(partial, c.drawArea);
    EXPECT_EQ(partial.PixelAt(c.drawArea.x + 2, 5), kRed) << c.name;  // still painted
    EXPECT_EQ(style.layers[0].cached, 0) << c.name;

    // The next full paint renders the whole layer and caches it.
    style.layers[0].ops[0].colour1 = kBlue;
    Surface full = Backdrop(30, 10);
    Paint(style, full);
    EXPECT_EQ(full.PixelAt(18, 5), kBlue) << c.name;
    EXPECT_EQ(style.layers[0].cached, 1) << c.name;
  }
}

TEST(StyleCapture, CopiesOfAStyleRenderAfresh) {
  Style style;
  style.layers.push_back(FillLayer({0, 0, 10, 10}, kRed));
  Surface target = Backdrop(10, 10);
  Paint(style, target);
  Style copy = style;
  // A copied style starts uncached, so it renders from its own operations and does not reuse the
  // original's pixels.
  EXPECT_EQ(copy.layers[0].cached, 0);
  copy.layers[0].ops[0].colour1 = kBlue;
  Surface copyTarget = Backdrop(10, 10);
  Paint(copy, copyTarget);
  EXPECT_EQ(copyTarget.PixelAt(5, 5), kBlue);
}

TEST(StyleCapture, ACachedLayerReplacesWhatEarlierLayersDrewUnderIt) {
  Style style;
  style.layers.push_back(FillLayer({0, 0, 40, 10}, kRed));
  // The second layer's capture holds what was under it at the first paint, namely the red of layer
  // 0.
  style.layers.push_back(FillLayer({10, 0, 10, 10}, 0x00000000u));  // transparent: shows the red
  Surface first = Backdrop(40, 10);
  Paint(style, first);

  style.layers[0].ops[0].colour1 = kBlue;
  // Only layer 0 is reset. Layer 1 then paints from its capture, which replaces the new blue under
  // it instead of blending over it.
  style.layers[0].ResetOps(-1);
  Surface second = Backdrop(40, 10);
  Paint(style, second);
  EXPECT_EQ(second.PixelAt(30, 5), kBlue);
  EXPECT_EQ(second.PixelAt(15, 5), kRed) << "the capture, not the blue beneath";
}

TEST(StyleRender, OperationsTakeTheLayerRectangleOnlyWhenWidthAndHeightAreZero) {
  Style style;
  Layer layer({4, 6, 30, 20});
  layer.borders[0].shape = ShapeRounded;
  // The layer's border shape is rounded, and operations with no shape of their own take it.
  // Operations 1 and 2 keep their rectangles because only one of width or height is zero.
  AddKind(layer, OpSmoothingMode);                     // 0: rect 0 by 0
  AddKind(layer, OpSmoothingMode, 0, {1, 2, 0, 5});    // 1: width 0 alone
  AddKind(layer, OpSmoothingMode, 0, {1, 2, 5, 0});    // 2: height 0 alone
  const int own = AddKind(layer, OpSmoothingMode);     // 3: its own shape
  layer.ops[own].shape = ShapeEllipse;
  AddKind(layer, OpAntiAlias);                         // 4
  style.layers.push_back(layer);
  Surface target = Backdrop(40, 30);
  Paint(style, target);

  // A reference into the layer's operations. It stays valid because nothing below adds operations.
  const auto& ops = style.layers[0].ops;
  EXPECT_EQ(ops[0].rect, (Rect{4, 6, 30, 20}));
  EXPECT_EQ(ops[1].rect, (Rect{1, 2, 0, 5}));
  EXPECT_EQ(ops[2].rect, (Rect{1, 2, 5, 0}));
  EXPECT_EQ(ops[0].shape, ShapeRounded);
  EXPECT_EQ(ops[own].shape, ShapeEllipse);

  // ResetOps(k) returns operations k and later to the layer rectangle; x, y
  // and the shape stay.
  style.layers[0].ResetOps(3);
  EXPECT_EQ(ops[0].rect, (Rect{4, 6, 30, 20}));
  EXPECT_EQ(ops[3].rect, (Rect{4, 6, 0, 0}));
  EXPECT_EQ(ops[4].rect, (Rect{4, 6, 0, 0}));
  EXPECT_EQ(ops[0].shape, ShapeRounded);
  EXPECT_EQ(style.layers[0].cached, 0);
}

// The layer clip is the rectangle plus the column and row that pixel-centred
// geometry of the rectangle reaches; nothing beyond it changes.
TEST(StyleClip, OversizedDrawingStaysInsideTheLayer) {
  Style style;
  Layer layer = FillLayer({20, 20, 40, 30}, kRed);
  // The operation covers far more than the layer, so only the layer clip limits where the red
  // shows.
  layer.ops[0].rect = {0, 0, 200, 100};
  style.layers.push_back(layer);
  Surface target = Backdrop(100, 80);
  Paint(style, target);
  struct Probe {
    int x, y;
    Argb colour;
  } probes[] = {{30, 30, kRed}, {20, 20, kRed}, {60, 50, kRed},  // the edge column and row
                {19, 30, kWhite}, {61, 30, kWhite}, {30, 19, kWhite}, {30, 51, kWhite}};
  for (const Probe& p : probes) EXPECT_EQ(target.PixelAt(p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST(StyleClip, CombinedRegionsClipByTheirCombineMode) {
  struct Case {
    const char* name;
    int mode;
    // A spans x 10 to 49 and B spans x 30 to 69. Probes at x 15, 40 and 65 fall in A only, in
    // both, and in B only. The clip then uses region A, so each mode's result is written back into
    // A. Complement keeps B minus A, and mode 0 or an unknown mode leaves A as it was.
    bool onlyA, both, onlyB;  // is the red fill visible there
  } cases[] = {
      {"none (0) leaves A", 0, true, true, false},
      {"intersect", 1, false, true, false},
      {"union", 2, true, true, true},
      {"xor", 3, true, false, true},
      {"exclude", 4, true, false, false},
      {"complement", 5, false, false, true},
      {"unknown (6) leaves A", 6, true, true, false},
  };
  for (const Case& c : cases) {
    Style style;
    Layer layer({0, 0, 100, 40});
    const int a = AddKind(layer, OpShapeRegion, 0, {10, 10, 40, 20});
    const int b = AddKind(layer, OpShapeRegion, 0, {30, 10, 40, 20});
    const int combine = AddKind(layer, OpCombineRegions);
    layer.ops[combine].regionIndex1 = a;
    layer.ops[combine].regionIndex2 = b;
    layer.ops[combine].param = c.mode;
    const int clip = AddKind(layer, OpClipToRegion);
    layer.ops[clip].regionIndex1 = a;
    AddKind(layer, OpSolidFill, kRed);
    style.layers.push_back(layer);
    Surface target = Backdrop(100, 40);
    Paint(style, target);
    EXPECT_EQ(target.PixelAt(15, 20) == kRed, c.onlyA) << c.name;
    EXPECT_EQ(target.PixelAt(40, 20) == kRed, c.both) << c.name;
    EXPECT_EQ(target.PixelAt(65, 20) == kRed, c.onlyB) << c.name;
    EXPECT_EQ(target.PixelAt(85, 20), kWhite) << c.name;
  }
}

TEST(StyleClip, CombineToNewMakesTheXorAreaAndClipToLayerShapeRestoresTheLayerClip) {
  Style style;
  Layer layer({0, 0, 100, 40});
  const int a = AddKind(layer, OpShapeRegion, 0, {10, 10, 40, 20});
  const int b = AddKind(layer, OpShapeRegion, 0, {30, 10, 40, 20});
  const int xorOp = AddKind(layer, OpCombineToNew);
  layer.ops[xorOp].regionIndex1 = a;
  layer.ops[xorOp].regionIndex2 = b;
  // Mode 3 is the xor case from the table above. CombineToNew stores the result in its own
  // operation's region, which is why the clip names xorOp, not a.
  layer.ops[xorOp].param = 3;
  const int clip = AddKind(layer, OpClipToRegion);
  layer.ops[clip].regionIndex1 = xorOp;
  AddKind(layer, OpSolidFill, kRed);
  // After this, the clip is the layer's shape again, so the blue fill at x 80 to 99 shows even
  // though it lies outside the xor area.
  AddKind(layer, OpClipToLayerShape);
  AddKind(layer, OpSolidFill, kBlue, {80, 0, 20, 40});
  style.layers.push_back(layer);
  Surface target = Backdrop(100, 40);
  Paint(style, target);
  EXPECT_EQ(target.PixelAt(15, 20), kRed);
  EXPECT_EQ(target.PixelAt(40, 20), kWhite);
  EXPECT_EQ(target.PixelAt(65, 20), kRed);
  EXPECT_EQ(target.PixelAt(90, 20), kBlue);
  EXPECT_EQ(target.PixelAt(40, 35), kWhite);
  // A still covers (15, 20) but not (55, 20), which the xor area does cover. So A was not
  // overwritten.
  EXPECT_TRUE(style.layers[0].ops[a].region->Contains(15, 20));
  EXPECT_FALSE(style.layers[0].ops[a].region->Contains(55, 20));
}

TEST(StyleBorders, ThicknessRuleAndNesting) {
  struct Case {
    const char* name;
    int outerThickness;
    Argb innerColour;
    // (2, 2) sits in the outer border's third ring, so it is blue only when the outer border is
    // drawn 3 thick. The wide tolerance allows for the inner border's anti-aliased corner.
    Argb cornerProbe;  // expected colour at (2, 2), within 90
  } cases[] = {
      // An opaque rounded inner border makes the outer one a pixel thicker,
      // filling the gap at the inner border's corners.
      {"opaque rounded inner: outer drawn 3", 2, kRed, kBlue},
      {"translucent inner: outer drawn 2", 2, 0xFEFF0000u, kWhite},
  };
  for (const Case& c : cases) {
    Style style;
    Layer layer({0, 0, 40, 30});
    // The border is reset to its defaults before the fields under test are set, so no other
    // default from Layer carries in.
    layer.borders[0] = Border{};
    layer.borders[0].colour = layer.borders[0].colour2 = kBlue;
    layer.borders[0].thickness = c.outerThickness;
    layer.borders[0].shape = ShapeRect;
    layer.borders[1].colour = c.innerColour;
    layer.borders[1].thickness = 2;
    layer.borders[1].radius = 3;
    layer.borders[1].shape = ShapeRounded;
    style.layers.push_back(layer);
    Surface target = Backdrop(40, 30);
    Paint(style, target);
    EXPECT_TRUE(ColourNear(target.PixelAt(2, 2), c.cornerProbe, 90)) << c.name;
    EXPECT_EQ(target.PixelAt(20, 0), kBlue) << c.name;               // outer ring
    EXPECT_TRUE(ColourNear(target.PixelAt(20, 2), kRed, 2)) << c.name;  // inner starts 2 in
    EXPECT_EQ(target.PixelAt(20, 5), kWhite) << c.name;
  }
}

TEST(StyleBorders, AnOuterBorderOfThicknessZeroLeavesTheMiddleOneAtTheEdge) {
  Style style;
  Layer layer({0, 0, 30, 20});
  // borders[0] keeps thickness 0, so borders[1] starts at the layer's edge. Its colour goes on the
  // left and top edges and colour2 on the right and bottom.
  layer.borders[1].thickness = 1;
  layer.borders[1].colour = kRed;
  layer.borders[1].colour2 = kBlue;
  style.layers.push_back(layer);
  Surface target = Backdrop(30, 20);
  Paint(style, target);
  EXPECT_EQ(target.PixelAt(0, 10), kRed);   // left edge: colour
  EXPECT_EQ(target.PixelAt(15, 0), kRed);   // top edge: colour
  EXPECT_EQ(target.PixelAt(29, 10), kBlue); // right edge: colour2, not hidden by an outline (radius 0)
  EXPECT_EQ(target.PixelAt(15, 19), kBlue); // bottom edge: colour2
  EXPECT_EQ(target.PixelAt(15, 10), kWhite);
}

}  // namespace
