// Images, colour effects, text, halo text, shadows and the blur, probed on
// real bitmaps. Expected colours come from the matrices and kernel formulas.
#include <gtest/gtest.h>

#include <vector>

#include "platform/paint/Bitmap.h"
#include "platform/paint/ResourceModule.h"
#include "skin/GdiPlusResource.h"
#include "skin/style/Blur.h"
#include "skin/style/ColourEffects.h"
#include "tests/skin/style/StyleTestSupport.h"

namespace {

using namespace style_test;
using platform::paint::Bitmap;
using platform::paint::ResourceEntry;
using platform::paint::ResourceModule;

// ---- blur ----

TEST(Blur, KernelsForRadiiZeroToFive) {
  // Each expected kernel has 2r + 1 taps, is symmetric, and is 1 at the centre. For radius 2 and
  // up, the two end taps are 0. Radius 0 is the single tap {1}, and radius 1 is {0, 1, 0}, so both
  // weight only the centre pixel.
  const std::vector<std::vector<float>> expected = {
      {1},
      {0, 1, 0},
      {0, 0.2222f, 1, 0.2222f, 0},
      {0, 0.125f, 0.5f, 1, 0.5f, 0.125f, 0},
      {0, 0.08f, 0.32f, 0.68f, 1, 0.68f, 0.32f, 0.08f, 0},
      {0, 0.0556f, 0.2222f, 0.5f, 0.7778f, 1, 0.7778f, 0.5f, 0.2222f, 0.0556f, 0},
  };
  for (int r = 0; r <= 5; ++r) {
    const std::vector<float> kernel = BlurKernel(r);
    ASSERT_EQ(kernel.size(), expected[r].size()) << r;
    // The tolerance of 1e-4 covers the four-digit rounding of repeating fractions in the expected
    // table.
    for (std::size_t i = 0; i < kernel.size(); ++i) EXPECT_NEAR(kernel[i], expected[r][i], 1e-4) << r << "," << i;
  }
  // A negative radius yields no kernel at all rather than a one-tap one.
  EXPECT_TRUE(BlurKernel(-1).empty());
  EXPECT_FLOAT_EQ(BlurWeight(2, 0, 2, 5), 0.32f);  // the middle takes the first branch
  EXPECT_FLOAT_EQ(BlurWeight(7, 0, 2, 5), 1.0f);
}

// Square test image with a single pixel set at (size / 2, size / 2). For the odd size 21 that is
// (10, 10), which is the centre the symmetry probes below mirror around.
Bitmap Dot(int size, std::uint32_t centre) {
  Bitmap bitmap(size, size);
  bitmap.SetPixel(size / 2, size / 2, centre);
  return bitmap;
}

TEST(Blur, EdgeTapsAreLeftOutOfTheMean) {
  Bitmap source(3, 1);
  source.SetPixel(1, 0, 0xFFFFFFFFu);
  source.SetPixel(2, 0, 0xFFFFFFFFu);
  Bitmap destination(3, 1);
  // With radius 2, each output pixel draws on columns x - 2 to x + 2. In a 3-wide row, column 0
  // has no columns -2 and -1.
  BlurBitmap(destination, source, 2);
  // Column 0 takes columns 0, 1, 2 with weights 1, 0.2222, 0: sum 1.2222.
  EXPECT_EQ(destination.Pixel(0, 0), 0x2E2E2E2Eu);
}

// Up and down, left and right mirror each other exactly; across and down
// differ only by the truncation after each pass.
TEST(Blur, SpreadsEvenlyInAllFourDirections) {
  const Bitmap source = Dot(21, 0xFFFFFFFFu);
  Bitmap destination(21, 21);
  BlurBitmap(destination, source, 4);
  // This proves the blur reached three pixels out. Without it, an output left all zero would pass
  // every equality below trivially.
  ASSERT_NE(destination.Pixel(10, 13), 0u);
  for (int d = 1; d <= 4; ++d) {
    EXPECT_EQ(destination.Pixel(10, 10 - d), destination.Pixel(10, 10 + d)) << d;
    EXPECT_EQ(destination.Pixel(10 - d, 10), destination.Pixel(10 + d, 10)) << d;
    EXPECT_EQ(destination.Pixel(10 - d, 10 - d), destination.Pixel(10 + d, 10 + d)) << d;
    // A tolerance of 1 is allowed only for the horizontal-against-vertical comparison. The two
    // mirror checks above must match exactly.
    EXPECT_TRUE(ColourNear(destination.Pixel(10 + d, 10), destination.Pixel(10, 10 + d), 1)) << d;
  }
}

TEST(Blur, RadiusZeroOrOneCopiesAndBadArgumentsChangeNothing) {
  const Bitmap source = Dot(5, 0x80402010u);
  for (int r : {0, 1}) {
    Bitmap destination(5, 5);
    // Radii 0 and 1 both have kernels that weight only the centre, so the output must equal the
    // source pixel for pixel.
    BlurBitmap(destination, source, r);
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 5; ++x) EXPECT_EQ(destination.Pixel(x, y), source.Pixel(x, y)) << r;
    }
  }
  struct Case {
    const char* name;
    Bitmap destination;
    int radius;
  } cases[] = {{"negative radius", Bitmap(5, 5), -1}, {"other size", Bitmap(6, 5), 2}};
  for (Case& c : cases) {
    // The fill gives the destination a known colour, so any write by BlurBitmap would show at (2,
    // 2).
    c.destination.Fill(0x12345678u);
    BlurBitmap(c.destination, source, c.radius);
    EXPECT_EQ(c.destination.Pixel(2, 2), 0x12345678u) << c.name;
  }
}

// In every case alpha passes through unchanged. The "brighten keeps alpha" case maps zero colour
// channels to 0x0C, so brightening adds an offset rather than only scaling. The full-white case
// shows the result clamps at 0xFF.
TEST(ColourEffects, MatricesOnKnownPixels) {
  struct Case {
    const char* name;
    int effect;
    Argb in, out;
  } cases[] = {
      {"brighten red 0x80", 1, 0xFF800000u, 0xFF930C0Cu},
      {"brighten clamps at full", 1, 0xFFFFFFFFu, 0xFFFFFFFFu},
      {"brighten keeps alpha", 1, 0x40000000u, 0x400C0C0Cu},
      {"grey of pure red", 2, 0xFFFF0000u, 0xFF4C4C4Cu},
      {"grey of pure blue", 2, 0xFF0000FFu, 0xFF1C1C1Cu},
      {"grey keeps alpha", 2, 0x80FF0000u, 0x804C4C4Cu},
  };
  // Only effects 1 and 2 are dereferenced here. Effects 0 and 3 have no matrix and return nullptr,
  // as the next two lines check.
  for (const Case& c : cases) EXPECT_EQ(EffectMatrix(c.effect)->Apply(c.in), c.out) << c.name;
  EXPECT_EQ(EffectMatrix(0), nullptr);
  EXPECT_EQ(EffectMatrix(3), nullptr);
}

// ---- operations on a paint ----

// Installs a resource module with test images: 1 is 120 by 40, red in its
// left 60 columns and blue in its right 60.
class PictureOpsTest : public ::testing::Test {
 protected:
  // Builds the two-colour bitmap and encodes it as PNG. It then registers the bytes as resource 1
  // of type "PNG" in the module the drawing code looks images up in.
  void SetUp() override {
    Bitmap halves(120, 40);
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 120; ++x) halves.SetPixel(x, y, x < 60 ? kRed : kBlue);
    }
    halvesPng_ = halves.EncodePng();
    // A failed encode stops the test here, instead of surfacing later as every image case drawing
    // nothing.
    ASSERT_FALSE(halvesPng_.empty());
    entries_[0] = {1, u"PNG", halvesPng_};
    // TearDown puts nullptr back, so no other test sees this module or its entry array after the
    // fixture is gone.
    SetCurrentResourceModule(&module_);
  }
  void TearDown() override { SetCurrentResourceModule(nullptr); }

  std::vector<std::uint8_t> halvesPng_;
  ResourceEntry entries_[1];
  // Declared after entries_, so the array already exists when module_ is constructed over it.
  // SetUp then fills entries_[0] in place.
  const ResourceModule module_{entries_};
};

// The layer spans x 10 to 109 and y 20 to 69. Mode 1 draws the image unscaled, so red covers x 10
// to 69 and blue from 70 until the layer cuts it. Mode 0 squeezes the 120 columns into the
// 100-wide layer, so red ends near x 59. It keeps the height at 40, leaving y 60 white. With
// insetX 5, the blue probe at x 60 fits only if the five columns come off the left. Then 55 red of
// 115 columns scale to about 48, ending red near x 57.
TEST_F(PictureOpsTest, ImagesArePlacedByModeOffsetAndInsets) {
  struct Probe {
    int x, y;
    Argb colour;
  };
  struct Case {
    const char* name;
    int resourceId, mode, effect, offsetX, offsetY, insetX;
    std::vector<Probe> probes;
  } cases[] = {
      {"mode 1: natural size, cut at the layer", 1, 1, 0, 0, 0, 0,
       {{65, 30, kRed}, {75, 30, kBlue}, {109, 30, kBlue}, {110, 30, kWhite}, {50, 60, kWhite}, {9, 30, kWhite}}},
      {"mode 0: squeezed across, not stretched down", 1, 0, 0, 0, 0, 0,
       {{55, 30, kRed}, {65, 30, kBlue}, {109, 59, kBlue}, {50, 60, kWhite}}},
      {"offset (1, 1): destination (11, 21, 100, 40)", 1, 1, 0, 1, 1, 0,
       {{10, 20, kWhite}, {11, 21, kRed}, {70, 30, kRed}, {72, 30, kBlue}, {110, 30, kBlue}, {111, 30, kWhite}}},
      {"insets (5, 0): 115 columns squeezed into 100", 1, 0, 0, 0, 0, 5, {{55, 30, kRed}, {60, 30, kBlue}}},
      {"brighten", 1, 1, 1, 0, 0, 0, {{15, 30, 0xFFFF0C0Cu}, {100, 30, 0xFF0C0CFFu}}},
      {"grey", 1, 1, 2, 0, 0, 0, {{15, 30, 0xFF4C4C4Cu}, {100, 30, 0xFF1C1C1Cu}}},
      {"unknown effect: nothing", 1, 1, 3, 0, 0, 0, {{15, 30, kWhite}}},
      {"missing resource: nothing", 99, 1, 0, 0, 0, 0, {{15, 30, kWhite}}},
      {"insets beyond the image: nothing", 1, 0, 0, 0, 0, 130, {{15, 30, kWhite}}},
  };
  for (const Case& c : cases) {
    Style style;
    // The layer is 50 high but the image only 40, so rows 60 to 69 show whether the image was
    // stretched down.
    Layer layer({10, 20, 100, 50});
    layer.AddImage(c.resourceId, u"PNG", c.mode, c.effect, c.offsetX, c.offsetY);
    // The inset is set on the stored image after AddImage, which creates it with no inset.
    layer.images[0].insetX = c.insetX;
    AddKind(layer, OpSolidFill, kGreen, {100, 60, 4, 4});  // the next operation runs
    style.layers.push_back(layer);
    // Every probe expecting kWhite relies on the backdrop being white wherever nothing is drawn.
    Surface target = Backdrop(130, 80);
    Paint(style, target);
    for (const Probe& p : c.probes) {
      EXPECT_TRUE(ColourNear(target.PixelAt(p.x, p.y), p.colour, 2)) << c.name << " at " << p.x << "," << p.y;
    }
    // (2, 2) lies outside the layer rectangle, so nothing may ever reach it.
    EXPECT_EQ(target.PixelAt(2, 2), kWhite) << c.name << ": outside the layer";
    // The green fill sits outside the image's area. It therefore shows only that the image
    // operation, even when it fails, does not stop the operations after it.
    EXPECT_EQ(target.PixelAt(102, 62), kGreen) << c.name;
  }
}

// Each operation points past what the layer holds. The image op uses image index 1 with one image,
// the text op uses index -1, the halo op uses 7, and the shadow uses region index 40. Every one
// must be skipped without drawing.
TEST_F(PictureOpsTest, IndexesOutOfRangeDrawNothing) {
  Style style;
  Layer layer({0, 0, 40, 20});
  layer.AddImage(1, u"PNG", 1, 0, 0, 0);
  layer.AddText(u"A", 0, kBlack, 12, 0, u"", 0, 0);
  layer.ops[0].param = 1;
  layer.ops[1].param = -1;
  const int halo = AddKind(layer, OpHaloText, kBlack);
  layer.ops[halo].param = 7;
  const int shadow = AddKind(layer, OpShadow, kBlack);
  layer.ops[shadow].regionIndex1 = 40;
  style.layers.push_back(layer);
  Surface target = Backdrop(40, 20);
  Paint(style, target);
  // An ink box of width 0 means no pixel differs from the white backdrop.
  EXPECT_EQ(InkBox(target, kWhite).width, 0);
}

TEST_F(PictureOpsTest, ColourEffectRecoloursThePixelsUnderItsRectangle) {
  Style style;
  Layer layer({10, 5, 100, 20});
  AddKind(layer, OpSolidFill, kRed, {10, 5, 50, 20});
  AddKind(layer, OpSolidFill, kBlue, {60, 5, 50, 20});
  // Greying covers x 70 to 99, inside the blue half. The probe at x 65 stays blue, and at x 85 it
  // takes the grey-of-blue value from the matrix test.
  const int grey = AddKind(layer, OpColourEffect, 0, {70, 5, 30, 20});
  layer.ops[grey].param = 2;
  // Effect 7 has no matrix, so its rectangle over the red half must be left as it was.
  const int none = AddKind(layer, OpColourEffect, 0, {20, 5, 20, 20});
  layer.ops[none].param = 7;
  style.layers.push_back(layer);
  Surface target = Backdrop(120, 30);
  Paint(style, target);
  EXPECT_EQ(target.PixelAt(85, 15), 0xFF1C1C1Cu) << "the blue under it, greyed";
  EXPECT_EQ(target.PixelAt(65, 15), kBlue);
  EXPECT_EQ(target.PixelAt(30, 15), kRed) << "effect 7 does nothing";
}

TEST(TextOps, AlignmentPlacesTheInk) {
  struct Case {
    const char* name;
    int align, margin;
    // The tolerances are wide because glyph shapes decide the ink box. Only the centred case is
    // held within 6.
    int centreX, centreY, tolerance;  // expected ink centre
  } cases[] = {
      {"near", 0, 0, 12, 12, 12},
      {"centre, both ways", 1, 0, 100, 30, 6},
      {"far, both ways", 2, 0, 188, 48, 12},
      {"unknown: near", 3, 0, 12, 12, 12},
      {"near with margins", 0, 20, 32, 32, 12},
  };
  for (const Case& c : cases) {
    Style style;
    Layer layer({0, 0, 200, 60});
    // The margin is passed for both x and y, so the near case with margin 20 moves the ink centre
    // from (12, 12) to (32, 32).
    layer.AddText(u"Ab", c.align, kBlack, 20, 0, u"", c.margin, c.margin);
    style.layers.push_back(layer);
    Surface target = Backdrop(200, 60);
    Paint(style, target);
    const Rect ink = InkBox(target, kWhite);
    ASSERT_GT(ink.width, 5) << c.name;
    EXPECT_NEAR(ink.x + ink.width / 2, c.centreX, c.tolerance) << c.name;
    EXPECT_NEAR(ink.y + ink.height / 2, c.centreY, c.tolerance) << c.name;
    // These two checks keep the ink inside the margins at both ends for every alignment.
    EXPECT_GE(ink.x, c.margin) << c.name;
    EXPECT_LE(ink.x + ink.width, 200 - c.margin) << c.name;
  }
}

TEST(TextOps, AHaloGrowsTheInkBoxByItsRadius) {
  auto inkOf = [](float value1, float value2) {
    Style style;
    Layer layer({0, 0, 120, 50});
    // The text asks for far alignment (2). The halo draws it at the operation's corner plus the
    // margins instead, which the check on its x position below relies on.
    layer.texts.push_back(TextItem{.marginX = 20, .marginY = 10, .align = 2, .size = 20, .text = u"Ab"});
    // AddOp returns the new operation's index, and the whole operation is then replaced. Fields
    // the initializer does not name take their default values.
    DrawOp& op = layer.ops[layer.AddOp()];
    op = {.rect = {5, 5, 0, 7}, .colour1 = kBlack, .colour2 = kRed, .kind = OpHaloText, .value1 = value1,
          .value2 = value2};
    style.layers.push_back(layer);
    Surface target = Backdrop(120, 50);
    Paint(style, target);
    return InkBox(target, kWhite);
  };
  const Rect text = inkOf(0, -1);  // no halo copy
  ASSERT_GT(text.width, 5);
  EXPECT_NEAR(text.x, 25, 4) << "at the margins from the operation's corner, alignment ignored";
  // The radius comes from value2 truncated toward zero: 3.9 gives 3 and -0.5 gives 0. The value -1
  // stays negative, which means no halo copy is drawn.
  const Rect halo = inkOf(0, 3.9f);  // r = 3
  // The halo copy widens the ink by the radius on every side, so the box grows by 2r in width and
  // height.
  EXPECT_EQ(halo, (Rect{text.x - 3, text.y - 3, text.width + 6, text.height + 6}));
  EXPECT_EQ(inkOf(0, -0.5f), text) << "r = 0: one copy under the text";
  EXPECT_EQ(inkOf(0.5f, 3).width, 0) << "value1 not 0: nothing at all";
}

// The shadow's region is held by an operation that draws nothing, so no
// operation makes it again: whatever a shadow did to it would stay for the
// clip after it and for every later render.
TEST(ShadowOps, TheRegionKeepsItsPlaceAcrossOperationsAndRenders) {
  // Any kind number that matches no operation works here. The operation only carries the region
  // that the shadow and the clip both read by index.
  constexpr int kDrawsNothing = 99;
  const platform::paint::Region kept(Rect{30, 20, 20, 10});
  Style style;
  Layer layer({10, 10, 100, 40});
  const int held = AddKind(layer, kDrawsNothing);
  layer.ops[held].region = kept;
  const int shadow = AddKind(layer, OpShadow, kRed);
  layer.ops[shadow].regionIndex1 = held;
  const int clip = AddKind(layer, OpClipToRegion);
  layer.ops[clip].regionIndex1 = held;
  // The fill spans x 20 to 39. The region spans x 30 to 49, so x 45 is in the region but not under
  // the fill, which is where the red shadow shows.
  AddKind(layer, OpSolidFill, kBlue, {20, 10, 20, 40});  // over the region's left half and beyond
  style.layers.push_back(layer);

  for (int render = 1; render <= 3; ++render) {
    Surface target = Backdrop(120, 60);
    Paint(style, target);
    // Clearing the cache makes the next render run every operation again. Without it, renders 2
    // and 3 would come from the capture and could not show whether the region was changed.
    style.layers[0].ResetOps(-1);
    EXPECT_EQ(*style.layers[0].ops[held].region, kept) << render;
    EXPECT_EQ(target.PixelAt(35, 25), kBlue) << render << ": clip at the region's place";
    EXPECT_EQ(target.PixelAt(25, 15), kWhite) << render << ": clipped away";
    EXPECT_EQ(target.PixelAt(45, 25), kRed) << render << ": the shadow";
    EXPECT_EQ(target.PixelAt(60, 25), kWhite) << render;
  }
}

TEST(ShadowOps, ARegionOutsideTheLayerOrANegativeRadiusDrawsNothing) {
  // Case one puts the region wholly outside the layer, and case two gives a negative blur radius.
  // Both must leave the target white.
  for (auto [region, radius] : {std::pair{Rect{200, 200, 10, 10}, 2}, std::pair{Rect{20, 20, 10, 10}, -1}}) {
    Style style;
    Layer layer({10, 10, 60, 40});
    AddKind(layer, OpShapeRegion, 0, region);
    const int shadow = AddKind(layer, OpShadow, kRed);
    layer.ops[shadow].param = radius;
    style.layers.push_back(layer);
    Surface target = Backdrop(80, 60);
    Paint(style, target);
    EXPECT_EQ(InkBox(target, kWhite).width, 0) << radius;
  }
}

TEST(ShadowOps, ABlurredShadowIsSoftAndCentredOnItsRegion) {
  Style style;
  Layer layer({0, 0, 60, 60});
  AddKind(layer, OpShapeRegion, 0, {20, 20, 20, 20});
  const int shadow = AddKind(layer, OpShadow, 0xFF000000u);
  layer.ops[shadow].param = 5;
  style.layers.push_back(layer);
  Surface target = Backdrop(60, 60);
  Paint(style, target);
  // Inside, the blur of uniform pixels (float sums truncated after each pass).
  EXPECT_TRUE(ColourNear(target.PixelAt(30, 30), kBlack, 3));
  // These are points just outside the region above and below it. Being neither white nor black
  // shows the edge was softened.
  const Argb above = target.PixelAt(30, 18), below = target.PixelAt(30, 41);
  EXPECT_NE(above, kWhite);
  EXPECT_NE(above, kBlack);
  // Matching colours above and below, and left and right on the next line, show the blur spreads
  // the shadow evenly without shifting it.
  EXPECT_TRUE(ColourNear(above, below, 1)) << "no downward smear";
  EXPECT_TRUE(ColourNear(target.PixelAt(18, 30), target.PixelAt(41, 30), 1));
}

}  // namespace
