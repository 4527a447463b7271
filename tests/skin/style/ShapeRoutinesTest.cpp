// Shape routines: the rounded-rectangle path, the clip regions by shape,
// bevels, rounded outlines and the filled-corner border.
#include <gtest/gtest.h>

#include <numbers>

#include "platform/paint/Canvas.h"
#include "skin/style/ShapeRoutines.h"
#include "tests/skin/style/StyleTestSupport.h"

namespace {

using namespace style_test;
using platform::paint::Bitmap;
using platform::paint::Canvas;
using platform::paint::Path;
using platform::paint::RectF;
using platform::paint::Region;

// A Border with only radius and shape set. Every other field keeps its default.
Border RoundBorder(int radius, int shape = ShapeRounded) {
  Border border;
  border.radius = radius;
  border.shape = shape;
  return border;
}

// The area a figure covers, filled anti-aliased: the coverage of every pixel
// summed, so that a change of half a pixel in an arc shows.
double FilledArea(const Path& path) {
  // The largest figure tested reaches x 109 and y 54, so it fits this 130 by 70 bitmap. Coverage
  // outside the bitmap would go uncounted.
  Bitmap bitmap(130, 70);
  {
    // The inner scope ends the canvas before the pixels are summed.
    Canvas canvas(bitmap);
    canvas.SetSmoothingMode(platform::paint::SmoothingModeAntiAlias);
    canvas.FillPath(platform::paint::Brush::Solid(kRed), path);
  }
  double area = 0;
  for (int y = 0; y < bitmap.Height(); ++y) {
    // The fill is opaque red, so each pixel's alpha over 255 is its coverage.
    for (int x = 0; x < bitmap.Width(); ++x) area += double(bitmap.Pixel(x, y) >> 24) / 255;
  }
  return area;
}

// What rounding one corner of radius r takes off a rectangle, per r squared.
constexpr double kCornerCut = 1 - std::numbers::pi / 4;

// The radius-10 case over width 15 has a diameter of 20, more than the width, so it becomes an
// ellipse 15 wide, inset one pixel top and bottom to 28 high. When the diameter exceeds the
// height, as with 16 over 10, the ellipse fills the rectangle exactly. A radius of 0 or less, or a
// width or height of 0 or less, gives an empty path.
TEST(AddRoundRectPath, FiguresByRadiusAndSize) {
  struct Case {
    const char* name;
    int radius;
    Rect rect;
    bool empty;
    RectF bounds;  // when not empty
    double area;   // when not empty
  } cases[] = {
      {"radius 9: outer edges at x + w - 1, y + h - 1", 9, {10, 5, 100, 50}, false, {10, 5, 99, 49},
       99 * 49 - kCornerCut * 4 * 9 * 9},
      // The bounds alone cannot tell the 21-pixel arcs from 20-pixel ones;
      // the rounder corners take more area off.
      {"radius 10: wider right and bottom arcs, same edges", 10, {10, 5, 100, 50}, false, {10, 5, 99, 49},
       99 * 49 - kCornerCut * (10 * 10 + 3 * 10.5 * 10.5)},
      {"radius 10 over width 15: ellipse inset by q = 1", 10, {0, 0, 15, 30}, false, {0, 1, 15, 28},
       std::numbers::pi / 4 * 15 * 28},
      {"diameter taller than the height: ellipse", 8, {0, 0, 40, 10}, false, {0, 0, 40, 10},
       std::numbers::pi / 4 * 40 * 10},
      {"radius 0: empty arcs, empty path", 0, {0, 0, 40, 20}, true, {}, 0},
      {"negative radius: empty", -3, {0, 0, 40, 20}, true, {}, 0},
      {"width 0 with a radius: empty, no division by zero", 5, {0, 0, 0, 20}, true, {}, 0},
      {"negative height: empty", 5, {0, 0, 20, -4}, true, {}, 0},
  };
  for (const Case& c : cases) {
    Path path;
    // Because the empty cases must also come out empty, the function has to clear the path and not
    // merely skip adding to it.
    path.AddRectangle(RectF(-50, -50, 10, 10));  // what was there before goes
    AddRoundRectPath(RoundBorder(c.radius), path, c.rect.x, c.rect.y, c.rect.width, c.rect.height);
    EXPECT_EQ(path.IsEmpty(), c.empty) << c.name;
    if (c.empty) continue;
    const RectF b = path.Bounds();
    EXPECT_NEAR(b.x, c.bounds.x, 0.01) << c.name;
    EXPECT_NEAR(b.y, c.bounds.y, 0.01) << c.name;
    EXPECT_NEAR(b.width, c.bounds.width, 0.01) << c.name;
    EXPECT_NEAR(b.height, c.bounds.height, 0.01) << c.name;
    // Anti-aliasing loses a little coverage along curved edges; 20- rather
    // than 21-pixel arcs at radius 10 would add about 6.6.
    EXPECT_NEAR(FilledArea(path), c.area, 2.5) << c.name;
  }
}

// Rectangular and rounded regions reach one column and row past x + w and y + h, giving 11 by 11
// for a 10 by 10 rectangle. An ellipse reaches one pixel further out on each side. With shape 0
// and radius 0, the region is the full rectangle. A rectangle narrower than the 20-pixel diameter
// ends up with bounds {0, 1, 14, 30}.
TEST(ClipToShape, RegionsByShape) {
  struct Case {
    const char* name;
    Border border;
    Rect rect;
    Rect bounds;
    std::vector<std::pair<int, int>> inside, outside;
  } cases[] = {
      {"rectangle lets 11 by 11 through", RoundBorder(0, ShapeRect), {0, 0, 10, 10}, {0, 0, 11, 11},
       {{0, 0}, {10, 10}}, {{11, 5}, {5, 11}, {-1, 0}}},
      {"ellipse from (x - 1, y - 1) to (x + w + 2, y + h + 2)", RoundBorder(0, ShapeEllipse), {0, 0, 20, 10},
       {-1, -1, 23, 13}, {{10, 5}, {10, -1}}, {{-1, -1}, {21, 11}}},
      {"rounded", RoundBorder(4), {0, 0, 30, 20}, {0, 0, 31, 21}, {{15, 10}, {0, 10}, {15, 0}}, {{0, 0}, {30, 20}}},
      {"no shape: rounded by the radius", RoundBorder(0, 0), {0, 0, 10, 10}, {0, 0, 11, 11}, {{0, 0}, {10, 10}},
       {{11, 11}}},
      {"rounded, narrower than the diameter: two corners intersected", RoundBorder(10), {0, 0, 12, 30},
       {0, 1, 14, 30}, {{6, 15}, {13, 15}}, {{0, 0}, {12, 0}, {14, 15}}},
      {"zero width: empty", RoundBorder(0, ShapeRect), {0, 0, 0, 10}, {0, 0, 0, 0}, {}, {{0, 0}}},
  };
  for (const Case& c : cases) {
    const Region region = ShapeClipRegion(c.border, c.rect);
    EXPECT_EQ(region.Bounds(), c.bounds) << c.name;
    for (auto [x, y] : c.inside) EXPECT_TRUE(region.Contains(x, y)) << c.name << " " << x << "," << y;
    for (auto [x, y] : c.outside) EXPECT_FALSE(region.Contains(x, y)) << c.name << " " << x << "," << y;
  }
}

TEST(DrawBevel, RingsOfLightAndDarkLines) {
  Bitmap bitmap(12, 10);
  {
    Canvas canvas(bitmap);
    canvas.SetSmoothingMode(platform::paint::SmoothingModeAntiAlias);
    // With thickness 2, the top and left rings take the first colour and the bottom and right
    // rings take the second. Exact colour matches despite anti-aliasing show that each ring lands
    // on whole pixels.
    DrawBevel(canvas, kRed, kBlue, 2, {0, 0, 12, 10});
  }
  struct Probe {
    int x, y;
    Argb colour;
  } probes[] = {{0, 5, kRed},  {6, 0, kRed},  {11, 5, kBlue}, {6, 9, kBlue},  // outer ring
                {1, 5, kRed},  {6, 1, kRed},  {10, 5, kBlue}, {6, 8, kBlue},  // second ring
                {5, 5, 0}, {2, 5, 0}};
  for (const Probe& p : probes) EXPECT_EQ(bitmap.Pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST(DrawBevel, NothingWhenTheRectangleHasNoArea) {
  Bitmap bitmap(12, 10);
  {
    Canvas canvas(bitmap);
    // A width of 0, and on the next lines a negative height or negative width, must each draw
    // nothing at all.
    DrawBevel(canvas, kRed, kBlue, 3, {2, 2, 0, 6});
    DrawBevel(canvas, kRed, kBlue, 3, {2, 2, 6, -1});
    DrawRoundOutline(canvas, RoundBorder(2), kRed, 2, {2, 2, -5, 6});
  }
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 12; ++x) ASSERT_EQ(bitmap.Pixel(x, y), 0u) << x << "," << y;
  }
}

// Rounded outlines stay inside their rectangle at every thickness.
TEST(DrawRoundOutline, StaysInsideTheRectangle) {
  for (int thickness : {1, 2, 3, 5}) {
    Bitmap bitmap(60, 40);
    const Rect rect{10, 10, 30, 20};
    {
      Canvas canvas(bitmap);
      canvas.SetSmoothingMode(platform::paint::SmoothingModeAntiAlias);
      DrawRoundOutline(canvas, RoundBorder(4), kRed, thickness, rect);
      // The call may change the smoothing mode while it draws, but it must hand the canvas back in
      // the mode it found.
      EXPECT_EQ(canvas.GetSmoothingMode(), platform::paint::SmoothingModeAntiAlias) << "restored";
    }
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 60; ++x) {
        const bool inside = x >= 10 && x < 40 && y >= 10 && y < 30;
        if (!inside) {
          ASSERT_EQ(bitmap.Pixel(x, y), 0u) << thickness << ": " << x << "," << y;
        }
      }
    }
    // Each ring 0 to thickness - 1 is solid on the top edge and the right edge. The check after
    // the loop shows nothing is drawn one ring further in.
    for (int ring = 0; ring < thickness; ++ring) {
      EXPECT_EQ(bitmap.Pixel(25, 10 + ring), kRed) << thickness << " top ring " << ring;
      EXPECT_EQ(bitmap.Pixel(39 - ring, 20), kRed) << thickness << " right ring " << ring;
    }
    EXPECT_EQ(bitmap.Pixel(25, 10 + thickness), 0u) << thickness;
  }
}

TEST(DrawBorder, RoundedFilledPaintsTheCornersOutsideTheCurve) {
  Style style;
  Layer layer({0, 0, 40, 20});
  layer.borders[0].shape = ShapeRoundedFilled;
  layer.borders[0].radius = 6;
  layer.borders[0].thickness = 3;
  layer.borders[0].colour = kRed;
  style.layers.push_back(layer);
  Surface target = Backdrop(40, 20);
  Paint(style, target);
  // With ShapeRoundedFilled, the corner pixels outside the rounded curve take the border colour
  // instead of showing the backdrop.
  EXPECT_EQ(target.PixelAt(0, 0), kRed);    // corner outside the curve
  EXPECT_EQ(target.PixelAt(39, 19), kRed);
  EXPECT_EQ(target.PixelAt(20, 10), kWhite);  // inside stays
  EXPECT_EQ(target.PixelAt(20, 1), kRed);     // outline ring
}

TEST(CreateBitmapFromMemDC, CopiesThePaintedRectangleFromItsCorner) {
  Surface target = Backdrop(30, 20, kBlue);
  target.Pixels().SetPixel(12, 7, kRed);
  // The MemDC covers the target's area from (10, 5), 10 by 10, so target pixel (12, 7) becomes (2,
  // 2) in the bitmap.
  MemDC memDC(target, {10, 5, 10, 10});
  const auto bitmap = CreateBitmapFromMemDC(memDC);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->Width(), 10);
  EXPECT_EQ(bitmap->Pixel(2, 2), kRed);
  // Refilling the surface after the copy shows the bitmap holds its own pixels.
  memDC.surface().Pixels().Fill(kGreen);
  EXPECT_EQ(bitmap->Pixel(2, 2), kRed) << "a copy";

  Surface empty;
  MemDC nothing(empty, {0, 0, 0, 0});
  // An empty area yields nullptr, so callers must check for it before use.
  EXPECT_EQ(CreateBitmapFromMemDC(nothing), nullptr);
}

}  // namespace
