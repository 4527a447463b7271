// The image button: its four looks from one image, the state choice, hover
// tracking, double clicks and the look-only disabled state, painted through
// the real window layer and read back from the dialog's picture.
#include <algorithm>
#include <cmath>

#include "ControlTestSupport.h"
#include "skin/GdiplusButton.h"

namespace {

using namespace skin_test;
using platform::paint::MakeArgb;

// A second face resource lets the tests see the button switch to another image or to the checked
// look.
constexpr unsigned kFaceId = 501;
constexpr unsigned kOtherFaceId = 502;
constexpr int kWidth = 8;
constexpr int kHeight = 6;
// ExpectFace reads the picture at kAt plus each face offset, so this must match the button's
// MoveWindow position.
constexpr QPoint kAt(20, 30);  // the button's place in the dialog

// Distinct opaque colours across the face.
Argb FacePixel(int x, int y) { return MakeArgb(255, 20 + x * 29, 30 + y * 40, 220 - x * 11 - y * 7); }
// A single flat green, so any pixel of the button shows which image was painted.
Argb OtherFacePixel(int, int) { return MakeArgb(255, 10, 200, 10); }

// Shift 16 gives red, 8 green and 0 blue, in the same order as the MakeArgb arguments.
int Channel(Argb c, int shift) { return int(c >> shift & 0xFF); }

// The effects' formulas, on each colour channel, truncated.
Argb Brightened(Argb c) {
  // Each channel is scaled by 1.05, raised by 0.05 and capped at 1.0. For example 100 gives
  // 100/255*1.05+0.05 ≈ 0.4618, times 255 ≈ 117.75, truncated to 117. Any value of 231 or more
  // caps at 255.
  auto f = [](int v) { return unsigned(std::min(1.0, v / 255.0 * 1.05 + 0.05) * 255.0); };
  return MakeArgb(255, f(Channel(c, 16)), f(Channel(c, 8)), f(Channel(c, 0)));
}
Argb Greyed(Argb c) {
  // Luminance weights 0.3, 0.59 and 0.11. For example (100, 200, 50) gives 30 + 118 + 5.5 = 153.5,
  // which truncates to a grey of 153.
  const double g = (0.3 * Channel(c, 16) + 0.59 * Channel(c, 8) + 0.11 * Channel(c, 0)) / 255.0;
  const unsigned v = unsigned(std::min(1.0, g) * 255.0);
  return MakeArgb(255, v, v, v);
}

// Colours equal within one step per channel (float rounding of the matrix).
bool Near(QRgb actual, Argb expected) {
  // Only the three colour channels are compared and alpha is ignored. A difference of more than
  // one in any channel fails.
  for (int shift : {0, 8, 16}) {
    if (std::abs(int(actual >> shift & 0xFF) - Channel(expected, shift)) > 1) return false;
  }
  return true;
}

// Exposes the protected styles, so the tests can check which style is current and what layers each
// one holds.
class ButtonProbe : public GdiplusButton {
 public:
  using GdiplusButton::baseStyle;
  using GdiplusButton::currentStyle;
  using GdiplusButton::disabledStyle;
  using GdiplusButton::hoverStyle;
  using GdiplusButton::normalStyle;
  using GdiplusButton::pressedStyle;
};

class GdiplusButtonTest : public ::testing::Test {
 protected:
  // The PNGs are installed before LoadImages so that both ids resolve from the test module.
  // background is sampled at (2, 2), outside the button at kAt, after the dialog is shown.
  void SetUp() override {
    resources.Add(kFaceId, MakeImage(kWidth, kHeight, FacePixel));
    resources.Add(kOtherFaceId, MakeImage(kWidth, kHeight, OtherFacePixel));
    resources.Install();
    dialog.Bind(kButtonId, button);
    ASSERT_TRUE(dialog.Create(nullptr));
    dialog.MoveWindow({0, 0, 100, 80});
    button.MoveWindow({kAt.x(), kAt.y(), kWidth, kHeight});
    dialog.ShowWindow(ShowCommand::Show);
    button.LoadImages(kFaceId, u"PNG");
    background = Grab(dialog).pixel(2, 2);
  }

  // Every pixel of the button in the dialog's picture against expected(x, y).
  void ExpectFace(const char* name, const std::function<Argb(int, int)>& expected) {
    // One grab per call. The first mismatch stops the test and reports the face coordinates and
    // both colours.
    const QImage picture = Grab(dialog);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const QRgb actual = picture.pixel(kAt.x() + x, kAt.y() + y);
        ASSERT_TRUE(Near(actual, expected(x, y))) << name << " at (" << x << ", " << y << "): " << std::hex << actual
                                                  << " expected " << expected(x, y);
      }
    }
  }

  // Hover arrives through the event loop, so the pump waits for IsHovered instead of checking at
  // once. The assertion fails the test if hover never comes.
  void Hover() {
    SendEnter(button.Widget(), QPoint(2, 2));
    SendMouse(button.Widget(), QEvent::MouseMove, QPoint(3, 3));
    ASSERT_TRUE(PumpUntil([&] { return button.IsHovered(); }));
  }

  int argc = 0;
  Application app{argc, nullptr};
  TestResources resources;
  TestDialog dialog;
  ButtonProbe button;
  QRgb background = 0;
};

// The steps share one button and run in order: press, release, hover, disabled while hovered and
// while pressed, then leave and re-enable.
TEST_F(GdiplusButtonTest, FourLooksFromOneImage) {
  const auto normal = [](int x, int y) { return FacePixel(x, y); };
  // The pressed face moves one pixel right and down; its first row and
  // column show what lies beneath.
  const auto pressed = [this](int x, int y) { return x == 0 || y == 0 ? Argb(background) : FacePixel(x - 1, y - 1); };
  const auto hovered = [](int x, int y) { return Brightened(FacePixel(x, y)); };
  const auto grey = [](int x, int y) { return Greyed(FacePixel(x, y)); };

  ExpectFace("normal", normal);
  SendMouse(button.Widget(), QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton);
  ExpectFace("pressed", pressed);
  SendMouse(button.Widget(), QEvent::MouseButtonRelease, QPoint(2, 2));
  Hover();
  ExpectFace("hover", hovered);
  // With the disabled look set, neither hover nor a press changes the face. The current style
  // stays the disabled one even during the press.
  button.SetEnabledLook(false);
  ExpectFace("disabled while hovered", grey);
  SendMouse(button.Widget(), QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton);
  ExpectFace("disabled while pressed", grey);
  EXPECT_EQ(button.currentStyle, &button.disabledStyle);
  SendMouse(button.Widget(), QEvent::MouseButtonRelease, QPoint(2, 2));
  SendLeave(button.Widget());
  button.SetEnabledLook(true);
  // After the leave and SetEnabledLook(true), the button must show the plain face, not the hover
  // one.
  ExpectFace("normal again", normal);
}

// A second LoadImages must replace the layers, not add to them. Each of the five styles keeps
// exactly one layer covering the whole 8 by 6 face, and the normal layer names the new resource
// id.
TEST_F(GdiplusButtonTest, LoadingAgainLeavesOneLayerPerLookShowingTheNewImage) {
  button.LoadImages(kOtherFaceId, u"PNG");
  for (const Style* style : {&button.normalStyle, &button.pressedStyle, &button.hoverStyle, &button.disabledStyle,
                             &button.baseStyle}) {
    ASSERT_EQ(style->layers.size(), 1u);
    EXPECT_EQ(style->layers[0].rect, (platform::paint::Rect{0, 0, kWidth, kHeight}));
  }
  EXPECT_EQ(button.normalStyle.layers[0].images.at(0).resourceId, int(kOtherFaceId));
  // The repaint makes the grab show the new image rather than the one painted before.
  button.Invalidate();
  ExpectFace("second image", OtherFacePixel);
}

// SetEnabledLook(false) changes only the look. The window stays enabled and keeps sending
// BN_CLICKED.
TEST_F(GdiplusButtonTest, AGreyLookingButtonStillClicksAndADoubleClickIsASecondClick) {
  button.SetEnabledLook(false);
  ASSERT_TRUE(button.IsWindowEnabled());
  QWidget* widget = button.Widget();
  Click(widget, QPoint(2, 2));
  // Press, release, double click, release: two clicks.
  SendMouse(widget, QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton);
  SendMouse(widget, QEvent::MouseButtonRelease, QPoint(2, 2));
  SendMouse(widget, QEvent::MouseButtonDblClick, QPoint(2, 2), Qt::LeftButton);
  SendMouse(widget, QEvent::MouseButtonRelease, QPoint(2, 2));
  const std::pair<int, int> click{kButtonId, BN_CLICKED};
  // Three clicks in all: one from Click and two from the press, release, double click and release.
  EXPECT_EQ(dialog.commands, (std::vector<std::pair<int, int>>{click, click, click}));
  // The button's own part: the filters above it are offered the double
  // click as a press (presses themselves pass no filter).
  EXPECT_EQ(dialog.filtered, std::vector<MessageKind>{MessageKind::LButtonDown});
}

// With no tooltip text set, hovering must not create a tooltip.
TEST_F(GdiplusButtonTest, HoverShowsTheHoverLookAndNoTooltipWithoutText) {
  Hover();
  EXPECT_EQ(button.GetToolTip(), nullptr);
  ExpectFace("hover", [](int x, int y) { return Brightened(FacePixel(x, y)); });
  SendLeave(button.Widget());
  EXPECT_FALSE(button.IsHovered());
  // Leaving brings the plain face back, with no brightening left over.
  ExpectFace("left", FacePixel);
  // Tracking is armed again at the next visit.
  Hover();
  EXPECT_EQ(button.GetToolTip(), nullptr);
}

// ShowTooltip creates a tooltip with one tool straight away. After the hover, GetToolTip is asked
// again rather than reusing first. That tooltip must carry the text on tool 1, a 2000 ms initial
// delay, and be active.
TEST_F(GdiplusButtonTest, ATooltipTextShowsAtRestAndIsMadeAfreshAtEachHover) {
  button.ShowTooltip(u"暂停", true);
  const platform::win::ToolTip* first = button.GetToolTip();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetToolCount(), 1);
  Hover();
  const platform::win::ToolTip* tip = button.GetToolTip();
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->GetToolText(button, 1), u"暂停");
  EXPECT_EQ(tip->InitialDelay(), 2000);
  EXPECT_TRUE(tip->IsActive());
}

// The caption is added before LoadImages, which builds the looks from it. Each of the four looks
// gets the text as the second operation of its first layer, with alpha 255 added to the colour.
// The base style gets no text.
TEST_F(GdiplusButtonTest, CaptionsBecomeTextOperationsOfEveryLook) {
  button.AddCaption({u"继续", 1, 2, 3, 0x00332211, 14, 1, u"my"});
  button.LoadImages(kFaceId, u"PNG");
  for (const Style* style : {&button.normalStyle, &button.pressedStyle, &button.hoverStyle, &button.disabledStyle}) {
    const Layer& layer = style->layers.at(0);
    ASSERT_EQ(layer.ops.size(), 2u);
    EXPECT_EQ(layer.ops[1].kind, OpText);
    EXPECT_EQ(layer.ops[1].colour1, 0xFF112233u);  // COLORREF red 0x11, green 0x22, blue 0x33
    const TextItem& text = layer.texts.at(0);
    EXPECT_EQ(text.text, u"继续");
    EXPECT_EQ(text.align, 1);
    EXPECT_EQ(text.marginX, 2.0f);
    EXPECT_EQ(text.marginY, 3.0f);
    EXPECT_EQ(text.size, 14);
    EXPECT_EQ(text.fontStyle, 1);
    EXPECT_EQ(text.fontFamily, u"my");
  }
  EXPECT_EQ(button.baseStyle.layers.at(0).texts.size(), 0u);
}

// The checked images are loaded before toggle mode is turned on. Each grab during a press paints
// once more, and the state must flip once per press, not once per paint. After the first release
// the button is checked and shows the checked image, and the next press flips it back.
TEST_F(GdiplusButtonTest, ToggleModeFlipsOncePerPressAndPaintsTheCheckedLook) {
  button.LoadCheckedImages(kOtherFaceId, u"PNG");
  button.SetToggleMode(true);
  QWidget* widget = button.Widget();
  SendMouse(widget, QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton);
  Grab(dialog);
  Grab(dialog);  // a second paint of the same press does not flip again
  SendMouse(widget, QEvent::MouseButtonRelease, QPoint(2, 2));
  EXPECT_TRUE(button.IsChecked());
  ExpectFace("checked", OtherFacePixel);
  SendMouse(widget, QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton);
  Grab(dialog);
  SendMouse(widget, QEvent::MouseButtonRelease, QPoint(2, 2));
  EXPECT_FALSE(button.IsChecked());
}

// With no images loaded, or with an id the installed module lacks, nothing is painted. The pixel
// inside the button matches the dialog's background.
TEST_F(GdiplusButtonTest, NothingIsPaintedWithoutImagesOrWithAMissingImage) {
  GdiplusButton bare;
  TestDialog other;
  other.Bind(kButtonId, bare);
  ASSERT_TRUE(other.Create(nullptr));
  other.MoveWindow({0, 0, 100, 80});
  bare.MoveWindow({kAt.x(), kAt.y(), kWidth, kHeight});
  other.ShowWindow(ShowCommand::Show);
  const QRgb under = Grab(other).pixel(2, 2);
  EXPECT_EQ(Grab(other).pixel(kAt.x() + 3, kAt.y() + 3), under);
  // 999 is not among the resources added in SetUp.
  bare.LoadImages(999, u"PNG");  // no such resource
  bare.Invalidate();
  EXPECT_EQ(Grab(other).pixel(kAt.x() + 3, kAt.y() + 3), under);
}

}  // namespace
