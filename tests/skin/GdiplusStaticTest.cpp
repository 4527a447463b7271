// The transparent static: its text lies straight over the dialog in the
// colours the dialog answers; the owner-drawn path paints its own colour on
// a transparent background, never the magenta colour key.
#include "ControlTestSupport.h"
#include "skin/GdiplusStatic.h"

namespace {

using namespace skin_test;

// Answers a solid green brush and red text for the static.
class ColourDialog : public TestDialog {
 public:
  ControlColours OnCtlColor(Window* window) override {
    if (window != GetDlgItem(kTextId)) return TestDialog::OnCtlColor(window);
    ControlColours colours;
    colours.brush = Brush::Solid(0x00FF00);
    colours.textColour = 0x0000FF;
    colours.transparentText = true;
    return colours;
  }
};

// Counts the pixels of the control's area: text in one strong colour
// channel, the green brush, magenta (the colour key, which on this platform
// paints as itself) and the dialog's own background showing through.
struct Census {
  int text = 0;
  int brush = 0;
  int key = 0;
  int dialog = 0;
};

bool Strong(int channel) { return channel > 180; }
bool Weak(int channel) { return channel < 90; }

Census Count(Window& dialog, const Rect& area, bool blueText) {
  const QImage picture = Grab(dialog);
  const QRgb background = picture.pixel(2, 2);  // outside the control
  Census census;
  for (int y = area.y; y < area.y + area.height; ++y) {
    for (int x = area.x; x < area.x + area.width; ++x) {
      const QRgb p = picture.pixel(x, y);
      const bool red = Strong(qRed(p)) && Weak(qGreen(p)) && Weak(qBlue(p));
      const bool blue = Strong(qBlue(p)) && Weak(qRed(p)) && Weak(qGreen(p));
      if (blueText ? blue : red) ++census.text;
      if (Strong(qGreen(p)) && Weak(qRed(p)) && Weak(qBlue(p))) ++census.brush;
      if (Strong(qRed(p)) && Strong(qBlue(p)) && Weak(qGreen(p))) ++census.key;
      if (p == background) ++census.dialog;
    }
  }
  return census;
}

TEST(GdiplusStaticTest, TextLiesOverTheDialogInItsColoursOrInItsOwnWhenOwnerDrawn) {
  struct Case {
    const char* name;
    bool ownerDraw;
  } cases[] = {
      {"plain: the dialog's red text, no background", false},
      {"owner-drawn: its own blue text, transparent", true},
  };
  int argc = 0;
  Application app{argc, nullptr};
  for (const Case& c : cases) {
    ColourDialog dialog;
    GdiplusStatic text;
    dialog.Bind(kTextId, text);
    ASSERT_TRUE(dialog.Create(nullptr));
    if (c.ownerDraw) text.ModifyStyle(SS_TYPEMASK, SS_OWNERDRAW);
    text.SetTextColour(0xFF0000);  // blue, for the owner-drawn path
    text.SetTextFont(FontSpec{u"宋体", 16, 700});
    dialog.MoveWindow({0, 0, 200, 60});
    text.MoveWindow({10, 10, 150, 30});
    text.SetWindowText(u"下载完成 100%");
    for (int other : {kButtonId, kProgressId, kLinkId}) dialog.GetDlgItem(other)->ShowWindow(ShowCommand::Hide);
    dialog.ShowWindow(ShowCommand::Show);
    const Census census = Count(dialog, {10, 10, 150, 30}, c.ownerDraw);
    EXPECT_GT(census.text, 10) << c.name;
    EXPECT_EQ(census.brush, 0) << c.name;
    EXPECT_EQ(census.key, 0) << c.name;
    EXPECT_GT(census.dialog, 150 * 30 / 2) << c.name << ": the dialog shows around the text";
  }
  EXPECT_EQ(GdiplusStatic::GetRuntimeClass().className, "GdiplusStatic");
}

}  // namespace
