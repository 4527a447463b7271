// The drawing layer's conventions, each pinned once: pixel centres on integer
// coordinates for vector geometry, aliased clips, source-over images.
#include <gtest/gtest.h>

#include "platform/paint/Canvas.h"

namespace platform::paint {
namespace {

// Opaque black and white as packed ARGB values, with alpha in the top byte, as the alpha checks in
// these tests read it.
constexpr Argb kBlack = 0xFF000000u;
constexpr Argb kWhite = 0xFFFFFFFFu;

// Alpha of one pixel. A new bitmap starts fully transparent, so every check here reads this alpha
// as drawing coverage.
int Alpha(const Bitmap& b, int x, int y) { return AlphaOf(b.Pixel(x, y)); }

// Pixel centres sit on integer coordinates, so a 1-pixel pen along y = 5 spans 4.5 to 5.5 and
// fully covers row 5 alone. With corner-based pixels the stroke would split into half alpha over
// rows 4 and 5. The loops check only 3..16 and 9..17, so the line ends and caps are not pinned.
TEST(CanvasTest, OnePixelLineAtIntegerCoordinateLightsOneRowOrColumn) {
  Bitmap bitmap(20, 20);
  Canvas canvas(bitmap);
  canvas.SetSmoothingMode(SmoothingModeAntiAlias);
  canvas.DrawLine(Pen{kBlack, 1.0f}, {2, 5}, {17, 5});
  canvas.DrawLine(Pen{kBlack, 1.0f}, {12, 8}, {12, 18});
  for (int x = 3; x <= 16; ++x) {
    EXPECT_EQ(Alpha(bitmap, x, 5), 255) << x;
    EXPECT_EQ(Alpha(bitmap, x, 4), 0) << x;
    EXPECT_EQ(Alpha(bitmap, x, 6), 0) << x;
  }
  for (int y = 9; y <= 17; ++y) {
    EXPECT_EQ(Alpha(bitmap, 12, y), 255) << y;
    EXPECT_EQ(Alpha(bitmap, 11, y), 0) << y;
    EXPECT_EQ(Alpha(bitmap, 13, y), 0) << y;
  }
}

// The fill sees the same centre convention. The left edge at x = 5 and the right edge at 5 + 10 =
// 15 run through pixel centres, so pixels 5 and 15 each get half coverage, about 128 of 255. Pixel
// 4 lies wholly outside.
TEST(CanvasTest, AntiAliasedFillOfIntegerRectangleHalfCoversItsEdges) {
  Bitmap bitmap(20, 20);
  Canvas canvas(bitmap);
  canvas.SetSmoothingMode(SmoothingModeAntiAlias);
  canvas.FillRectangle(Brush::Solid(kBlack), Rect{5, 5, 10, 10});
  EXPECT_EQ(Alpha(bitmap, 10, 10), 255);
  EXPECT_NEAR(Alpha(bitmap, 5, 10), 128, 2);   // left edge: half a pixel
  EXPECT_NEAR(Alpha(bitmap, 15, 10), 128, 2);  // right edge: the other half
  EXPECT_EQ(Alpha(bitmap, 4, 10), 0);
}

// The clip is aliased even when anti-aliasing is on: each pixel ends either fully drawn or
// untouched, exactly where Region::Contains says. This is checked for a fill that overflows the
// bitmap on every side and for an image drawn through the clip.
TEST(CanvasTest, RegionClipIsAliasedAndBoundsFillsAndImages) {
  Bitmap image(20, 20);
  image.Fill(0xFF00FF00u);
  Path ellipse;
  ellipse.AddEllipse(RectF(2, 2, 15, 11));
  for (bool drawImage : {false, true}) {
    Bitmap bitmap(20, 20);
    {
      // The canvas lives in an inner scope, so it is destroyed before the bitmap is inspected.
      Canvas canvas(bitmap);
      canvas.SetSmoothingMode(SmoothingModeAntiAlias);
      canvas.SetClip(Region(ellipse));
      if (drawImage) {
        canvas.DrawImage(image, Rect{0, 0, 20, 20}, Rect{0, 0, 20, 20});
      } else {
        canvas.FillRectangle(Brush::Solid(kBlack), RectF(-5, -5, 30, 30));
      }
    }
    const Region region(ellipse);
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 20; ++x) {
        EXPECT_EQ(Alpha(bitmap, x, y), region.Contains(x, y) ? 255 : 0) << x << "," << y << " image " << drawImage;
      }
    }
  }
}

// The intersection of columns [0,10) and [5,15) is [5,10). The first one-row fill therefore lights
// x 5..9 only, and after ResetClip the second fill covers all 20 columns of row 2.
TEST(CanvasTest, ClipsCombineAndReset) {
  Bitmap bitmap(20, 20);
  Canvas canvas(bitmap);
  canvas.SetClip(Rect{0, 0, 10, 20});
  canvas.SetClip(Rect{5, 0, 10, 20}, CombineMode::Intersect);
  canvas.FillRectangle(Brush::Solid(kBlack), Rect{0, 0, 20, 1});
  canvas.ResetClip();
  canvas.FillRectangle(Brush::Solid(kBlack), Rect{0, 2, 20, 1});
  for (int x = 0; x < 20; ++x) {
    EXPECT_EQ(Alpha(bitmap, x, 0), x >= 5 && x < 10 ? 255 : 0) << x;
    EXPECT_EQ(Alpha(bitmap, x, 2), 255) << x;
  }
}

// A one-to-one draw is straight-alpha source-over: out = (s·a + d·(255 − a)) / 255 per channel,
// and the result stays opaque over an opaque target. For example, 0x80FF0000 gives red (255·128 +
// 32·127) / 255 ≈ 143.9. The source pixel with alpha 0 leaves the target unchanged.
TEST(CanvasTest, ImageDrawnOneToOneIsExactSourceOver) {
  Bitmap source(4, 1);
  const Argb pixels[4] = {0xFF123456u, 0x80FF0000u, 0x00ABCDEFu, 0x4000FF80u};
  for (int x = 0; x < 4; ++x) source.SetPixel(x, 0, pixels[x]);
  Bitmap target(6, 3);
  target.Fill(0xFF204060u);
  {
    Canvas canvas(target);
    canvas.DrawImage(source, Rect{1, 1, 4, 1}, Rect{0, 0, 4, 1});
  }
  for (int x = 0; x < 4; ++x) {
    const Argb s = pixels[x], d = 0xFF204060u, out = target.Pixel(x + 1, 1);
    const int a = AlphaOf(s);
    auto over = [&](int sc, int dc) { return (sc * a + dc * (255 - a)) / 255.0; };
    EXPECT_EQ(AlphaOf(out), 255) << x;
    EXPECT_NEAR(RedOf(out), over(RedOf(s), RedOf(d)), 1.0) << x;
    EXPECT_NEAR(GreenOf(out), over(GreenOf(s), GreenOf(d)), 1.0) << x;
    EXPECT_NEAR(BlueOf(out), over(BlueOf(s), BlueOf(d)), 1.0) << x;
  }
  // The destination rectangle {1,1,4,1} covers only x 1..4 of row 1, so its neighbours keep the
  // background fill.
  EXPECT_EQ(target.Pixel(0, 1), 0xFF204060u);  // nothing outside the destination
  EXPECT_EQ(target.Pixel(5, 1), 0xFF204060u);
  EXPECT_EQ(target.Pixel(2, 0), 0xFF204060u);
}

// The source rectangle {1,0,3,2} picks the three blue columns and scales them to 6 by 2 at (2,3),
// so each source column fills two target columns. The red column 0 never shows, and row 5 lies
// below the two-row destination.
TEST(CanvasTest, ImageSourceRectangleIsScaledIntoDestination) {
  Bitmap source(4, 2);
  source.Fill(0xFF0000FFu);
  for (int y = 0; y < 2; ++y) source.SetPixel(0, y, 0xFFFF0000u);  // a red first column, cut off below
  Bitmap target(10, 10);
  {
    Canvas canvas(target);
    canvas.DrawImage(source, Rect{2, 3, 6, 2}, Rect{1, 0, 3, 2});
  }
  for (int x = 0; x < 10; ++x) {
    EXPECT_EQ(target.Pixel(x, 3), x >= 2 && x < 8 ? 0xFF0000FFu : 0u) << x;
  }
  EXPECT_EQ(target.Pixel(4, 5), 0u);
}

// Rows are input channels and columns are output channels. m[0][2] sends red into blue, m[2][0]
// sends blue into red, and alpha 255 · 0.5 lands on 127.
TEST(CanvasTest, ImageThroughColourMatrix) {
  ColourMatrix swap{};  // red and blue exchanged, alpha halved
  swap.m[0][2] = swap.m[2][0] = swap.m[1][1] = 1.0f;
  swap.m[3][3] = 0.5f;
  swap.m[4][4] = 1.0f;
  Bitmap source(2, 1);
  source.SetPixel(0, 0, 0xFFFF8000u);
  source.SetPixel(1, 0, 0xFF0000FFu);
  Bitmap target(2, 1);
  {
    Canvas canvas(target);
    canvas.DrawImage(source, Rect{0, 0, 2, 1}, Rect{0, 0, 2, 1}, &swap);
  }
  // The pixels are read in straight ARGB, so the checked channel values are straight values
  // whatever form the target keeps.
  const Bitmap result = target.ConvertedTo(PixelFormat::Argb);
  EXPECT_EQ(AlphaOf(result.Pixel(0, 0)), 127);
  EXPECT_NEAR(BlueOf(result.Pixel(0, 0)), 255, 2);
  EXPECT_NEAR(GreenOf(result.Pixel(0, 0)), 128, 2);
  EXPECT_NEAR(RedOf(result.Pixel(1, 0)), 255, 2);
}

// Only modes inside the valid range are accepted. Both 6 and -1 return false and leave the
// previous mode in place.
TEST(CanvasTest, SmoothingModeOutsideRangeIsRefused) {
  Bitmap bitmap(2, 2);
  Canvas canvas(bitmap);
  EXPECT_EQ(canvas.GetSmoothingMode(), SmoothingModeDefault);
  EXPECT_TRUE(canvas.SetSmoothingMode(SmoothingModeAntiAlias));
  EXPECT_FALSE(canvas.SetSmoothingMode(6));
  EXPECT_FALSE(canvas.SetSmoothingMode(-1));
  EXPECT_EQ(canvas.GetSmoothingMode(), SmoothingModeAntiAlias);
}

// With origin (100,200), logical (100,200) is pixel (0,0). Pixels() indexes raw pixels and PixelAt
// takes logical coordinates, so logical (0,0) lies outside and reads 0.
TEST(CanvasTest, SurfaceOriginAndCopies) {
  Surface surface({10, 10});
  surface.SetOrigin({100, 200});
  {
    Canvas canvas(surface);
    canvas.FillRectangle(Brush::Solid(kWhite), Rect{100, 200, 2, 2});  // logical: the top-left corner
  }
  EXPECT_EQ(surface.Pixels().Pixel(0, 0), kWhite);
  EXPECT_EQ(surface.Pixels().Pixel(2, 2), 0u);
  EXPECT_EQ(surface.PixelAt(101, 201), kWhite);
  EXPECT_EQ(surface.PixelAt(0, 0), 0u);

  Surface copy({4, 4});
  // The destination rectangle −1..1 maps to source 99..101, and the parts off either edge are
  // dropped. Copy pixel (0,0) thus takes logical (100,200) and (1,1) takes (101,201). Pixel (2,2)
  // lies outside the destination and stays 0.
  copy.CopyFrom(surface, Rect{-1, -1, 3, 3}, {99, 199});  // cut on every side
  EXPECT_EQ(copy.Pixels().Pixel(0, 0), kWhite);
  EXPECT_EQ(copy.Pixels().Pixel(1, 1), kWhite);
  EXPECT_EQ(copy.Pixels().Pixel(2, 2), 0u);
  EXPECT_EQ(surface.ToBitmap().Format(), PixelFormat::Argb);
}

// The ink must stay inside the layout box, x 20..179. Centring in both directions puts its middle
// near the box centre (20 + 80, 10 + 20) = (100, 30).
TEST(CanvasTest, TextIsDrawnInsideItsLayoutAndCentred) {
  Bitmap bitmap(200, 60);
  {
    Canvas canvas(bitmap);
    canvas.SetTextRenderingHint(TextRenderingHintClearTypeGridFit);
    canvas.DrawString(u"开始下载", Font(u"宋体", 16), RectF(20, 10, 160, 40),
                      StringFormat{StringAlignment::Center, StringAlignment::Center}, Brush::Solid(kBlack));
  }
  // The extremes start inverted, so the first inked pixel sets all four. If nothing was drawn,
  // right stays −1.
  int left = 200, right = -1, top = 60, bottom = -1;
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 200; ++x) {
      if (Alpha(bitmap, x, y) == 0) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  ASSERT_GE(right, 0) << "no text drawn";
  EXPECT_GE(left, 20);
  EXPECT_LT(right, 180);
  EXPECT_NEAR((left + right) / 2.0, 100, 3);
  EXPECT_NEAR((top + bottom) / 2.0, 30, 4);
  // A family alias resolves to a concrete family, and an unknown family falls back to sans-serif.
  EXPECT_EQ(Font(u"MS Shell Dlg", 12).ResolvedFamily(), "WenQuanYi Zen Hei");
  EXPECT_EQ(Font(u"No Such Family", 12).ResolvedFamily(), "sans-serif");
  EXPECT_GT(MeasureText(Font(u"my", 12), u"下载").width, 10.0f);
}

}  // namespace
}  // namespace platform::paint

namespace platform::paint {
namespace {

// Copies taken from a surface before drawing keep the old transparent pixels after the surface is
// filled. This holds whether the copy is direct, straight-converted or premultiplied-converted, so
// none of them shares storage with the surface.
TEST(CanvasTest, CopiesTakenWhileDrawingKeepTheirPixels) {
  Surface surface({4, 4});
  Canvas canvas(surface);
  const Bitmap copy = surface.Pixels();
  const Bitmap straight = surface.ToBitmap();
  const Bitmap same = surface.Pixels().ConvertedTo(PixelFormat::PremultipliedArgb);
  canvas.FillRectangle(Brush::Solid(0xFF0000FFu), Rect{0, 0, 4, 4});
  EXPECT_EQ(surface.Pixels().Pixel(1, 1), 0xFF0000FFu);
  EXPECT_EQ(copy.Pixel(1, 1), 0u);
  EXPECT_EQ(straight.Pixel(1, 1), 0u);
  EXPECT_EQ(same.Pixel(1, 1), 0u);
}

}  // namespace
}  // namespace platform::paint
