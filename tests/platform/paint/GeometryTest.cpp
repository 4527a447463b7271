// Paths, regions, brushes and colour matrices.
#include <gtest/gtest.h>

#include "platform/paint/Canvas.h"

namespace platform::paint {
namespace {

constexpr Argb kBlack = 0xFF000000u;
constexpr Argb kWhite = 0xFFFFFFFFu;

// An integer rectangle holds whole pixels 0..9 with no half-pixel shift. The same rectangle built
// as a path gives an equal region, and a default Region is infinite.
TEST(RegionTest, RectangleRegionHoldsWholePixelsWithoutShift) {
  const Region region(Rect{0, 0, 10, 10});
  EXPECT_TRUE(region.Contains(0, 0));
  EXPECT_TRUE(region.Contains(9, 9));
  EXPECT_FALSE(region.Contains(10, 9));
  EXPECT_FALSE(region.Contains(-1, 0));
  Path path;
  path.AddRectangle(RectF(0, 0, 10, 10));
  EXPECT_TRUE(Region(path) == region);
  EXPECT_TRUE(Region().IsInfinite());
}

// Combine modes 0..5 are replace, intersect, union, xor, exclude (this minus other) and complement
// (other minus this). Mode 9 returns false and leaves the target as the plain rectangle, so its
// expected row matches rect membership alone.
TEST(RegionTest, CombineModesOnRectangleAndEllipse) {
  Path ellipse;
  ellipse.AddEllipse(RectF(5, 0, 10, 10));
  const Region rect(Rect{0, 0, 10, 10});
  const Region circle(ellipse);
  // Probes: only in the rectangle, only in the ellipse, in both, in neither.
  struct Probe {
    int x, y;
  };
  // The ellipse is centred at (10,5) with a horizontal radius of 5. So (1,5) is only in the
  // rectangle, (13,5) only in the ellipse, and (7,5) is in both.
  const Probe probes[4] = {{1, 5}, {13, 5}, {7, 5}, {18, 18}};
  struct Case {
    const char* name;
    int mode;
    bool expected[4];
  } cases[] = {
      {"replace", 0, {false, true, true, false}},    {"intersect", 1, {false, false, true, false}},
      {"union", 2, {true, true, true, false}},       {"xor", 3, {true, true, false, false}},
      {"exclude", 4, {true, false, false, false}},   {"complement", 5, {false, true, false, false}},
      {"unknown mode", 9, {true, false, true, false}},
  };
  for (const Case& c : cases) {
    Region target = rect;
    // Combine reports success only for modes 0 to 5, and each pass starts again from a fresh copy
    // of rect.
    EXPECT_EQ(target.Combine(circle, c.mode), c.mode <= 5) << c.name;
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(target.Contains(probes[i].x, probes[i].y), c.expected[i]) << c.name << " probe " << i;
    }
  }
  EXPECT_TRUE(rect.Contains(1, 5));  // the operands are unchanged
}

// A copied region is independent of its source. Translate moves only the clone, and its bounds
// become (10,20,4,4). MakeEmpty empties only the original.
TEST(RegionTest, CloneIsIndependentAndTranslateMoves) {
  Region original(Rect{0, 0, 4, 4});
  Region clone = original;
  clone.Translate(10, 20);
  EXPECT_TRUE(clone.Contains(10, 20));
  EXPECT_FALSE(clone.Contains(0, 0));
  EXPECT_TRUE(original.Contains(0, 0));
  EXPECT_EQ(clone.Bounds(), (Rect{10, 20, 4, 4}));
  original.MakeEmpty();
  EXPECT_TRUE(original.IsEmpty());
  EXPECT_FALSE(clone.IsEmpty());
}

// Angles are in degrees from the +x axis, and a positive sweep turns clockwise on screen because y
// grows downward. So 0 to 90 covers the bottom-right quarter, a negative sweep reaches the
// top-right, and a sweep of 400 covers the whole ellipse.
TEST(PathTest, ArcsUseClockwiseDegreesFromTheXAxis) {
  struct Case {
    const char* name;
    float start, sweep;
    RectF bounds;
  } cases[] = {
      {"bottom-right quarter", 0, 90, RectF(50, 50, 50, 50)},
      {"top-left quarter", 180, 90, RectF(0, 0, 50, 50)},
      {"top-right quarter", 270, 90, RectF(50, 0, 50, 50)},
      {"counter-clockwise", 0, -90, RectF(50, 0, 50, 50)},
      {"whole circle", 30, 400, RectF(0, 0, 100, 100)},
  };
  for (const Case& c : cases) {
    Path path;
    path.AddArc(RectF(0, 0, 100, 100), c.start, c.sweep);
    const RectF b = path.Bounds();
    EXPECT_NEAR(b.x, c.bounds.x, 0.5) << c.name;
    EXPECT_NEAR(b.y, c.bounds.y, 0.5) << c.name;
    EXPECT_NEAR(b.width, c.bounds.width, 0.5) << c.name;
    EXPECT_NEAR(b.height, c.bounds.height, 0.5) << c.name;
  }
}

// The angle is taken on the ellipse itself, not on a stretched circle. The end lies on the ray
// with dx = dy from the centre (100,50) and satisfies dx²/100² + dy²/50² = 1. That gives dx² ·
// 5/10000 = 1, so dx = dy ≈ 44.7.
TEST(PathTest, ArcOnEllipseEndsAtTheAnglesPoint) {
  Path path;
  path.AddArc(RectF(0, 0, 200, 100), 0, 45);  // ends where the 45-degree ray meets the ellipse
  const PointF end = path.LastPoint();
  EXPECT_NEAR(end.x - 100, end.y - 50, 0.5);
  EXPECT_NEAR((end.x - 100) * (end.x - 100) / 10000 + (end.y - 50) * (end.y - 50) / 2500, 1.0, 0.01);
}

TEST(PathTest, FigureSemantics) {
  Path empty;
  // Arcs with a zero-width or zero-height bounding box add nothing to the path.
  empty.AddArc(RectF(0, 0, 0, 10), 0, 90);
  empty.AddArc(RectF(0, 0, 10, 0), 0, 90);
  EXPECT_TRUE(empty.IsEmpty());

  // Two arcs in one open figure are joined by a line; closing starts afresh.
  Path rounded;
  // Consecutive arcs in one open figure are joined by straight lines, which makes a rounded
  // rectangle. Point (1,1) is about 12.7 from the corner arc's centre (10,10), beyond its radius
  // of 10, so it falls outside.
  rounded.AddArc(RectF(0, 0, 20, 20), 180, 90);
  rounded.AddArc(RectF(80, 0, 20, 20), 270, 90);
  rounded.AddArc(RectF(80, 80, 20, 20), 0, 90);
  rounded.AddArc(RectF(0, 80, 20, 20), 90, 90);
  rounded.CloseFigure();
  const Region region(rounded);
  EXPECT_TRUE(region.Contains(50, 50));
  EXPECT_TRUE(region.Contains(50, 1));
  EXPECT_FALSE(region.Contains(1, 1));  // outside the rounded corner
  rounded.Reset();
  EXPECT_TRUE(rounded.IsEmpty());

  // Alternate fill: a rectangle inside another is a hole.
  Path frame;
  // Under the alternate fill rule the inner square is a hole: (15,15) is excluded, while (5,15)
  // lies in the frame.
  frame.AddRectangle(RectF(0, 0, 30, 30));
  frame.AddRectangle(RectF(10, 10, 10, 10));
  EXPECT_FALSE(Region(frame).Contains(15, 15));
  EXPECT_TRUE(Region(frame).Contains(5, 15));
  // The triangle lies below the line x + y = 20, so (3,3) is inside and (15,15) is outside.
  const PointF triangle[] = {{0, 0}, {20, 0}, {0, 20}};
  Path polygon;
  polygon.AddPolygon(triangle);
  EXPECT_TRUE(Region(polygon).Contains(3, 3));
  EXPECT_FALSE(Region(polygon).Contains(15, 15));
}

// Red channel of a straight-alpha pixel drawn by a black-to-white gradient.
int Level(const Bitmap& b, int x, int y) { return RedOf(b.ConvertedTo(PixelFormat::Argb).Pixel(x, y)); }

// Each t is the sample's position along the gradient direction. For the forward diagonal, (80,20)
// gives (80 + 20) / 200 = 0.5. The backward diagonal starts at the top-right, so (99,0) is near
// black and (0,99) near white.
TEST(BrushTest, LinearGradientSamplesInTheFourDirections) {
  struct Sample {
    int x, y;
    double t;  // position along the gradient, 0 black to 1 white
  };
  struct Case {
    const char* name;
    LinearGradientMode mode;
    Sample samples[3];
  } cases[] = {
      {"horizontal", LinearGradientMode::Horizontal, {{0, 40, 0.0}, {50, 7, 0.5}, {99, 90, 0.99}}},
      {"vertical", LinearGradientMode::Vertical, {{40, 0, 0.0}, {7, 50, 0.5}, {90, 99, 0.99}}},
      {"forward diagonal", LinearGradientMode::ForwardDiagonal, {{0, 0, 0.0}, {80, 20, 0.5}, {99, 99, 0.99}}},
      {"backward diagonal", LinearGradientMode::BackwardDiagonal, {{99, 0, 0.005}, {20, 20, 0.5}, {0, 99, 0.995}}},
  };
  for (const Case& c : cases) {
    Bitmap bitmap(100, 100);
    {
      Canvas canvas(bitmap);
      canvas.FillRectangle(Brush::LinearGradient(Rect{0, 0, 100, 100}, kBlack, kWhite, c.mode), Rect{0, 0, 100, 100});
    }
    for (const Sample& s : c.samples) {
      EXPECT_NEAR(Level(bitmap, s.x, s.y), 255 * s.t, 2.5) << c.name << " at " << s.x << "," << s.y;
    }
  }
}

// The brush spans 10 pixels and the fill spans 40. Tile repeats the ramp, so x = 15 matches x = 5
// and x = 32 matches x = 2. Clamp holds white past x = 10.
TEST(BrushTest, LinearGradientWrapsByTileOrClamp) {
  for (WrapMode wrap : {WrapMode::Tile, WrapMode::Clamp}) {
    Brush brush = Brush::LinearGradient(Rect{0, 0, 10, 4}, kBlack, kWhite, LinearGradientMode::Horizontal);
    brush.SetWrapMode(wrap);
    Bitmap bitmap(40, 4);
    {
      Canvas canvas(bitmap);
      canvas.FillRectangle(brush, Rect{0, 0, 40, 4});
    }
    EXPECT_NEAR(Level(bitmap, 5, 1), 128, 3);
    if (wrap == WrapMode::Tile) {
      EXPECT_NEAR(Level(bitmap, 15, 1), 128, 3) << "tile repeats every 10 pixels";
      EXPECT_NEAR(Level(bitmap, 32, 1), Level(bitmap, 2, 1), 2);
    } else {
      EXPECT_EQ(Level(bitmap, 15, 1), 255) << "clamp holds the end colour";
      EXPECT_EQ(Level(bitmap, 35, 1), 255);
    }
  }
}

// The preset blend overrides the brush's two white colours. It stays black up to 0.5, then ramps
// black to white, so x = 75, halfway through the ramp, is about 128.
TEST(BrushTest, PresetBlendReplacesTheTwoColours) {
  Brush brush = Brush::LinearGradient(Rect{0, 0, 100, 2}, kWhite, kWhite, LinearGradientMode::Horizontal);
  brush.SetPresetBlend({kBlack, kBlack, kWhite}, {0.0f, 0.5f, 1.0f});
  Bitmap bitmap(100, 2);
  {
    Canvas canvas(bitmap);
    canvas.FillRectangle(brush, Rect{0, 0, 100, 2});
  }
  EXPECT_EQ(Level(bitmap, 10, 0), 0);
  EXPECT_EQ(Level(bitmap, 45, 0), 0);
  EXPECT_NEAR(Level(bitmap, 75, 0), 128, 3);
}

// Two stops at one position make a hard step. If the duplicate stops sit at 1, the first one holds
// to the end, and a position above 1 is clamped to 1, giving the same result. Clamp wrap keeps x =
// 99 from wrapping.
TEST(BrushTest, PresetStopsAtOnePositionMakeAHardStep) {
  struct Case {
    const char* name;
    std::vector<Argb> colours;
    std::vector<float> positions;
    int at30, at70, at99;  // expected levels
  } cases[] = {
      {"step in the middle", {kBlack, kBlack, kWhite, kWhite}, {0.0f, 0.5f, 0.5f, 1.0f}, 0, 255, 255},
      {"two stops at 1: the first holds to the end", {kBlack, kBlack, kWhite}, {0.0f, 1.0f, 1.0f}, 0, 0, 0},
      {"positions beyond 1 are clamped", {kBlack, kBlack, kWhite}, {0.0f, 1.5f, 1.0f}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    Brush brush = Brush::LinearGradient(Rect{0, 0, 100, 2}, kWhite, kWhite, LinearGradientMode::Horizontal);
    brush.SetWrapMode(WrapMode::Clamp);
    brush.SetPresetBlend(c.colours, c.positions);
    Bitmap bitmap(100, 2);
    {
      Canvas canvas(bitmap);
      canvas.FillRectangle(brush, Rect{0, 0, 100, 2});
    }
    EXPECT_NEAR(Level(bitmap, 30, 1), c.at30, 2) << c.name;
    EXPECT_NEAR(Level(bitmap, 70, 1), c.at70, 2) << c.name;
    EXPECT_NEAR(Level(bitmap, 99, 1), c.at99, 2) << c.name;
  }
}

// The gradient runs white at the centre to black at the rim. At (30,10), halfway along the
// 20-pixel semi-axis, the level is about 128. The corner (0,0) lies outside the ellipse and stays
// transparent.
TEST(BrushTest, PathGradientShadesFromCentreToRim) {
  Brush brush = Brush::PathGradient(RectF(0, 0, 40, 20));
  brush.SetCenterColour(kWhite);
  brush.SetSurroundColour(kBlack);
  Bitmap bitmap(40, 20);
  {
    Canvas canvas(bitmap);
    canvas.FillEllipse(brush, RectF(0, 0, 40, 20));
  }
  EXPECT_GT(Level(bitmap, 20, 10), 240);
  EXPECT_LT(Level(bitmap, 2, 10), 40);
  EXPECT_NEAR(Level(bitmap, 30, 10), 128, 20);  // half way out along the long axis
  EXPECT_EQ(AlphaOf(bitmap.Pixel(0, 0)), 0);     // outside the ellipse
}

// The matrix works on straight channels, with row 4 a translation in units of full scale. Red 128
// · 1.05 + 12.75 = 147.15 gives 0x93, and 0 + 12.75 gives 0x0C. White at alpha 0x40 clamps to 0xFF
// with its alpha kept, which would not happen on premultiplied channels.
TEST(ColourMatrixTest, AppliesToStraightColours) {
  ColourMatrix brighten = ColourMatrix::Identity();
  brighten.m[0][0] = brighten.m[1][1] = brighten.m[2][2] = 1.05f;
  brighten.m[4][0] = brighten.m[4][1] = brighten.m[4][2] = 0.05f;
  ColourMatrix grey{};
  // Each output colour becomes 0.3·R + 0.59·G + 0.11·B. For pure red, 255 · 0.3 = 76.5 gives 0x4C.
  for (int j = 0; j < 3; ++j) grey.m[0][j] = 0.3f, grey.m[1][j] = 0.59f, grey.m[2][j] = 0.11f;
  grey.m[3][3] = grey.m[4][4] = 1.0f;
  EXPECT_EQ(brighten.Apply(0xFF800000u), 0xFF930C0Cu);  // 0.05 of full scale is 12.75
  EXPECT_EQ(brighten.Apply(0x40FFFFFFu), 0x40FFFFFFu);  // clamped at full scale, alpha kept
  EXPECT_EQ(grey.Apply(0xFFFF0000u), 0xFF4C4C4Cu);
  const ColourMatrix identity = ColourMatrix::Identity();
  // The identity matrix must return every channel byte 0..255 unchanged.
  for (unsigned v = 0; v < 256; ++v) {
    const Argb c = MakeArgb(v, 255 - v, v, v / 2);
    ASSERT_EQ(identity.Apply(c), c) << v;
  }
}

// Bytes that are no image, empty input and a zero-width size all give a null bitmap. A moved
// bitmap keeps its pixels. Copy clips the requested rectangle to the bitmap, so 5 wide from x = 1
// on a 3-wide bitmap leaves 2.
TEST(BitmapTest, DecodeRefusesBytesThatAreNoImage) {
  const std::uint8_t junk[] = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
  EXPECT_TRUE(Bitmap::Decode(junk).IsNull());
  EXPECT_TRUE(Bitmap::Decode({}).IsNull());
  EXPECT_TRUE(Bitmap(0, 5).IsNull());
  Bitmap copy(3, 2);
  copy.SetPixel(2, 1, 0x80112233u);
  Bitmap moved = std::move(copy);
  EXPECT_EQ(moved.Pixel(2, 1), 0x80112233u);
  EXPECT_EQ(moved.Copy(Rect{1, 1, 5, 5}).Width(), 2);
}

}  // namespace
}  // namespace platform::paint

namespace platform::paint {
namespace {

// The ellipse region includes its left pixel (0,3) but not (10,3), since the right bound is
// exclusive. The 9-by-9 corner rounding cuts (0,0), and a zero-width ellipse is empty.
TEST(RegionTest, WindowSystemShapes) {
  const Region ellipse = Region::Ellipse(Rect{0, 0, 10, 6});
  EXPECT_TRUE(ellipse.Contains(5, 3));
  EXPECT_TRUE(ellipse.Contains(0, 3));
  EXPECT_FALSE(ellipse.Contains(0, 0));
  EXPECT_FALSE(ellipse.Contains(10, 3));
  const Region rounded = Region::RoundRect(Rect{0, 0, 20, 20}, 9, 9);
  EXPECT_FALSE(rounded.Contains(0, 0));
  EXPECT_TRUE(rounded.Contains(10, 0));
  EXPECT_TRUE(rounded.Contains(19, 10));
  EXPECT_FALSE(rounded.Contains(20, 10));
  EXPECT_TRUE(Region::Ellipse(Rect{0, 0, 0, 5}).IsEmpty());
}

}  // namespace
}  // namespace platform::paint
