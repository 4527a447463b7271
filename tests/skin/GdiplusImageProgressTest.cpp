// The image progress bar: range and position rules, the bar's width from
// the position, and what the dialog shows of the back and bar images.
#include "ControlTestSupport.h"
#include "skin/GdiplusImageProgress.h"

namespace {

using namespace skin_test;

constexpr unsigned kBarId = 601;
constexpr unsigned kBackId = 602;
constexpr Argb kBarColour = 0xFF2060E0u;
constexpr Argb kBackColour = 0xFF303030u;
constexpr QPoint kAt(10, 20);  // the control's place; its one-pixel border is never painted

class GdiplusImageProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Back 12 by 4 over the whole client area; bar 12 by 2, so it sits one
    // pixel right and one down.
    resources.Add(kBarId, MakeImage(12, 2, [](int, int) { return kBarColour; }));
    resources.Add(kBackId, MakeImage(12, 4, [](int, int) { return kBackColour; }));
    resources.Install();
    dialog.Bind(kProgressId, bar);
    ASSERT_TRUE(dialog.Create(nullptr));
    dialog.MoveWindow({0, 0, 100, 80});
    bar.MoveWindow({kAt.x(), kAt.y(), 14, 6});
    dialog.ShowWindow(ShowCommand::Show);
  }

  // The row of the bar in the dialog's picture, one character per client
  // column: 'B' bar, '.' back, '?' anything else.
  std::string BarRow() {
    const QImage picture = Grab(dialog);
    std::string row;
    for (int x = 0; x < 12; ++x) {
      const QRgb pixel = picture.pixel(kAt.x() + 1 + x, kAt.y() + 1 + 1) | 0xFF000000u;
      row += pixel == kBarColour ? 'B' : pixel == kBackColour ? '.' : '?';
    }
    return row;
  }

  int argc = 0;
  Application app{argc, nullptr};
  TestResources resources;
  TestDialog dialog;
  GdiplusImageProgress bar;
};

TEST_F(GdiplusImageProgressTest, ThePositionShowsAsThatPartOfTheBarImage) {
  bar.SetImages(kBarId, kBackId, u"PNG");
  bar.SetRange(0, 1000);
  struct Case {
    const char* name;
    int pos;
    const char* row;
  } cases[] = {
      {"empty", 0, "............"},
      {"half", 500, ".BBBBBB....."},
      {"full: what fits of the bar", 1000, ".BBBBBBBBBBB"},
      {"back again: the back image shows where the bar was", 250, ".BBB........"},
  };
  for (const Case& c : cases) {
    bar.SetPos(c.pos);
    EXPECT_EQ(BarRow(), c.row) << c.name;
  }
}

TEST_F(GdiplusImageProgressTest, BarWidthFromThePositionWithTheProgramsImages) {
  resources.Uninstall();  // the program's own PNG 227 and 228, both 597 by 26
  bar.MoveWindow({0, 0, 597, 27});
  bar.SetImages(228, 227, u"PNG");
  struct Case {
    const char* name;
    int lower, upper, pos;
    int width;
  } cases[] = {
      {"start", 0, 1000, 0, 0},
      {"half: 298.5 truncated", 0, 1000, 500, 298},
      {"done: the whole bar image", 0, 1000, 1000, 597},
      {"measured from the lower bound", 200, 1200, 700, 298},
      {"below a raised lower bound: empty", 200, 1200, 100, 0},
  };
  for (const Case& c : cases) {
    bar.SetRange(c.lower, c.upper);
    bar.SetPos(c.pos);
    EXPECT_EQ(bar.BarWidthShown(), c.width) << c.name;
  }
}

TEST_F(GdiplusImageProgressTest, RangeAndPositionRules) {
  struct Case {
    const char* name;
    int lower, upper;  // SetRange after the range 0 to 1000
    int pos;
    int stored;
  } cases[] = {
      {"inside", 0, 1000, 400, 400},
      {"below: the lower end", 0, 1000, -5, 0},
      {"above: the upper end", 0, 1000, 1001, 1000},
      {"equal bounds keep the range", 50, 50, 2000, 1000},
      {"reversed bounds keep the range", 900, 100, -1, 0},
      {"new range", 100, 900, 50, 100},
  };
  for (const Case& c : cases) {
    bar.SetRange(0, 1000);
    bar.SetRange(c.lower, c.upper);
    EXPECT_EQ(bar.SetPos(c.pos), c.stored) << c.name;
    EXPECT_EQ(bar.GetPos(), c.stored) << c.name;
  }
  // A new range does not move the position into it.
  bar.SetRange(0, 1000);
  bar.SetPos(900);
  bar.SetRange(0, 100);
  EXPECT_EQ(bar.GetPos(), 900);
}

TEST_F(GdiplusImageProgressTest, BeforeItsImagesTheBarStoresThePositionAndPaintsNothing) {
  const QRgb under = Grab(dialog).pixel(2, 2);
  EXPECT_EQ(bar.SetPos(70), 70);
  EXPECT_EQ(bar.BarWidthShown(), 0);
  const QImage picture = Grab(dialog);
  // Neither a frame nor the native bar: the dialog shows through.
  for (QPoint p : {QPoint(0, 0), QPoint(1, 1), QPoint(6, 2), QPoint(13, 5)}) {
    EXPECT_EQ(picture.pixel(kAt + p), under) << p.x() << "," << p.y();
  }
}

}  // namespace
