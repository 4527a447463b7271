// Controls: their painting, presses, hover and leave reach the virtual
// operations that the skin's controls override.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>
#include <climits>
#include <vector>

#include "platform/win/Application.h"
#include "platform/win/Control.h"
#include "platform/win/Dialog.h"
#include "tests/support/qt/EventPump.h"

namespace {

using namespace platform::win;

void SendMouse(QWidget* widget, QEvent::Type type, QPoint local, Qt::MouseButtons buttons) {
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, QPointF(local), QPointF(widget->mapToGlobal(local)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

void SendPointer(QWidget* widget, QEvent::Type type) {
  if (type == QEvent::Enter) {
    QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(widget->mapToGlobal(QPoint(1, 1))));
    QApplication::sendEvent(widget, &event);
  } else {
    QEvent event(type);
    QApplication::sendEvent(widget, &event);
  }
}

// An owner-drawn face: green while held, blue otherwise; records pointer
// notifications.
class FaceControl : public Control {
 public:
  void DrawItem(platform::paint::Surface& surface, const DrawItemState& state) override {
    surface.Pixels().Fill(state.selected ? 0xFF00FF00u : 0xFF0000FFu);
    ++draws;
  }
  void OnMouseHover() override { events.push_back("hover"); }
  void OnMouseLeave() override { events.push_back("leave"); }
  void OnMouseMove(unsigned, Point) override {
    if (!tracking) tracking = TrackMouseEvent(TME_HOVER | TME_LEAVE, 1);
  }
  int draws = 0;
  bool tracking = false;
  std::vector<std::string> events;
};

// A bar that fills its client area and answers its own colours when asked.
class BarControl : public Control {
 public:
  void OnPaint(platform::paint::Surface& surface) override { surface.Pixels().Fill(0xFFFF0000u); }
  void OnLButtonDown(unsigned, Point point) override { presses.push_back(point); }
  std::optional<ControlColours> OnReflectedCtlColor() override {
    ControlColours colours;
    colours.brush = Brush::Null();
    colours.textColour = 0x00FF0000;
    return colours;
  }
  std::vector<Point> presses;
};

class FaceDialog : public Dialog {
 public:
  FaceDialog() : Dialog(102, nullptr) {}
  void DoDataExchange() override {
    BindControl(1011, face);
    BindControl(1004, bar);
  }
  void OnLButtonDown(unsigned, Point point) override { presses.push_back(point); }
  FaceControl face;
  BarControl bar;
  std::vector<Point> presses;
};

class ControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dialog.Create(nullptr));
    dialog.MoveWindow({0, 0, 400, 300});
    dialog.face.MoveWindow({10, 10, 20, 20});
    dialog.ShowWindow(ShowCommand::Show);
  }
  QRgb PixelAt(int x, int y) { return dialog.Widget()->grab().toImage().pixel(x, y); }
  int argc = 0;
  Application app{argc, nullptr};
  FaceDialog dialog;
};

TEST_F(ControlTest, AnOwnerDrawnButtonPaintsItsFaceSelectedWhileHeld) {
  EXPECT_EQ(PixelAt(15, 15) & 0xFFFFFF, 0x0000FFu);
  QWidget* face = dialog.face.Widget();
  SendMouse(face, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
  EXPECT_EQ(PixelAt(15, 15) & 0xFFFFFF, 0x00FF00u);
  // Held but moved off: no longer selected.
  SendMouse(face, QEvent::MouseMove, QPoint(50, 50), Qt::LeftButton);
  EXPECT_EQ(PixelAt(15, 15) & 0xFFFFFF, 0x0000FFu);
  SendMouse(face, QEvent::MouseButtonRelease, QPoint(50, 50), Qt::NoButton);
  EXPECT_GT(dialog.face.draws, 0);
}

TEST_F(ControlTest, HoverAndLeaveArriveOncePerArmedVisit) {
  QWidget* face = dialog.face.Widget();
  SendPointer(face, QEvent::Enter);
  SendMouse(face, QEvent::MouseMove, QPoint(3, 3), Qt::NoButton);
  testsupport::PumpUntil([&] { return !dialog.face.events.empty(); }, std::chrono::seconds(5));
  SendPointer(face, QEvent::Leave);
  // Not armed again: a second leave reports nothing.
  SendPointer(face, QEvent::Leave);
  EXPECT_EQ(dialog.face.events, (std::vector<std::string>{"hover", "leave"}));
}

TEST_F(ControlTest, PressesOnAStaticWithoutNotifyReachTheDialog) {
  Control* text = dialog.GetDlgItem(1006);
  text->MoveWindow({100, 100, 60, 20});
  SendMouse(text->Widget(), QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
  EXPECT_EQ(dialog.presses, std::vector<Point>{(Point{105, 105})});
}

TEST_F(ControlTest, ABorderedControlPaintsAndHearsInsideItsBorderOnly) {
  dialog.bar.MoveWindow({100, 100, 597, 27});
  dialog.bar.ShowWindow(ShowCommand::Show);
  EXPECT_EQ(dialog.bar.GetClientRect(), (Rect{0, 0, 595, 25}));
  const QImage picture = dialog.Widget()->grab().toImage();
  EXPECT_EQ(picture.pixel(101, 101) & 0xFFFFFF, 0xFF0000u);  // client area
  EXPECT_NE(picture.pixel(100, 100) & 0xFFFFFF, 0xFF0000u);  // the border is never painted
  SendMouse(dialog.bar.Widget(), QEvent::MouseButtonPress, QPoint(1, 1), Qt::LeftButton);
  EXPECT_EQ(dialog.bar.presses, std::vector<Point>{(Point{0, 0})});
}

TEST_F(ControlTest, TheBaseDialogPassesTheColourQuestionToTheControl) {
  const ControlColours colours = dialog.OnCtlColor(&dialog.bar);
  EXPECT_EQ(colours.brush, Brush::Null());
  EXPECT_EQ(colours.textColour, std::optional<std::uint32_t>(0x00FF0000));
  EXPECT_EQ(dialog.OnCtlColor(&dialog.face).brush.kind, Brush::Kind::Default);
}

TEST_F(ControlTest, TextAndVisibilityAndRectanglesFollowTheCalls) {
  Control* text = dialog.GetDlgItem(1009);
  text->MoveWindow({120, 345, 75, 20});
  text->SetWindowText(u"下载暂停...");
  EXPECT_EQ(text->GetWindowText(), u"下载暂停...");
  EXPECT_EQ(text->GetClientRect(), (Rect{0, 0, 75, 20}));
  EXPECT_EQ(dialog.ScreenToClient(text->GetWindowRect()), (Rect{120, 345, 75, 20}));
  text->ShowWindow(ShowCommand::Hide);
  EXPECT_FALSE(text->IsWindowVisible());
  text->EnableWindow(false);
  EXPECT_FALSE(text->IsWindowEnabled());
  const Size measured = text->MeasureText(u"下载暂停...");
  EXPECT_GT(measured.width, 0);
  EXPECT_GT(measured.height, 0);
}

// A static whose box holds one line of its font shows that line only, cut
// at the box's right edge: a wrapped second line would be cut off at the
// box's bottom and leave the first line short. A taller static wraps.
TEST_F(ControlTest, AOneLineStaticCutsItsTextAtTheRightEdgeAndATallerOneWraps) {
  Control* text = dialog.GetDlgItem(1007);
  ASSERT_NE(text, nullptr);
  // Breaks after the first word, well inside the box, when wrapped.
  const std::u16string tooLong = u"下载 1000.0MB/1000.0MB";
  const int line = text->MeasureText(tooLong).height;
  struct Case {
    const char* name;
    int height;
    bool wraps;
  } const cases[] = {
      {"one line at the progress row's height", 20, false},
      {"just under two lines", 2 * line - 1, false},
      {"three lines", 3 * line, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    text->MoveWindow({100, 100, 60, c.height});
    text->SetWindowText(tooLong);
    const QImage picture = dialog.Widget()->grab().toImage();
    const QRgb face = picture.pixel(90, 100);
    const auto ink = [&](QRect area) {
      int count = 0;
      for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) count += picture.pixel(x, y) != face;
      }
      return count;
    };
    EXPECT_GT(ink(QRect(100, 100, 60, line)), 0);
    EXPECT_EQ(ink(QRect(100, 100 + line, 60, c.height - line)) > 0, c.wraps);
    // The first line runs up to the right edge only when it is not wrapped.
    EXPECT_EQ(ink(QRect(156, 100, 4, line)) > 0, !c.wraps);
    // Nothing beyond the box.
    EXPECT_EQ(ink(QRect(160, 100, 20, c.height)), 0);
    EXPECT_EQ(ink(QRect(100, 100 + c.height, 80, 10)), 0);
  }
}

// The plain progress bar fills the part of its client area that the position
// stands for, over any range the int type allows.
TEST_F(ControlTest, APlainProgressBarFillsItsShareOfAnyRange) {
  Dialog plain(102, nullptr);
  ASSERT_TRUE(plain.Create(nullptr));
  plain.MoveWindow({0, 0, 400, 300});
  plain.ShowWindow(ShowCommand::Show);
  Control* bar = plain.GetDlgItem(1004);
  ASSERT_NE(bar, nullptr);
  bar->MoveWindow({10, 10, 102, 12});  // a 100-pixel client area inside the border
  bar->ShowWindow(ShowCommand::Show);
  struct Case {
    const char* name;
    int lower, upper, pos;
    int filled;  // columns of the client area
  } const cases[] = {
      {"0 to 1000 at 250", 0, 1000, 250, 25},
      {"whole int range at its middle", INT_MIN, INT_MAX, 0, 50},
      {"whole int range at its top", INT_MIN, INT_MAX, INT_MAX, 100},
  };
  for (const Case& c : cases) {
    bar->SetProgressRange(c.lower, c.upper);
    bar->SetProgressPos(c.pos);
    const QImage picture = plain.Widget()->grab().toImage();
    const QRgb fill = picture.pixel(11, 16);
    EXPECT_EQ(picture.pixel(11 + c.filled - 1, 16), fill) << c.name;
    EXPECT_NE(picture.pixel(11 + c.filled, 16), fill) << c.name;
  }
}

}  // namespace
