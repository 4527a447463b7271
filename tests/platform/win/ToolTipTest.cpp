// Tooltips: a tool's text shows when the pointer rests over its rectangle
// and hides on leave or a press; an empty text or an inactive tooltip never
// shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <array>
#include <chrono>
#include <climits>

#include "platform/win/Application.h"
#include "platform/win/Control.h"
#include "platform/win/Dialog.h"
#include "platform/win/ToolTip.h"
#include "tests/support/qt/EventPump.h"

namespace {

using namespace platform::win;
using testsupport::PumpFor;
using testsupport::PumpUntil;

// A single visible owner-drawn button with identifier 10 serves as the tooltip's tool.
constexpr std::array<ControlTemplate, 1> kControls = {{
    {10, ControlClass::Button, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, {0, 0, 10, 10}, u""},
}};
// The test defines its own template here instead of using a registered one, and the fixture builds
// the dialog from it.
constexpr DialogTemplate kTemplate{9101, WS_POPUP | DS_SETFONT, 0, {0, 0, 100, 60}, u"宋体", 9, kControls};

// An Enter builds a QEnterEvent and returns early. A press carries LeftButton as both the button
// and the held mask, and any other type carries no button.
void SendMove(QWidget* widget, QPoint local, QEvent::Type type = QEvent::MouseMove) {
  if (type == QEvent::Enter) {
    const QPointF at(local);
    QEnterEvent event(at, at, QPointF(widget->mapToGlobal(local)));
    QApplication::sendEvent(widget, &event);
    return;
  }
  const Qt::MouseButton button = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
  QMouseEvent event(type, QPointF(local), QPointF(widget->mapToGlobal(local)), button, button, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

class ToolTipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dialog.Create(nullptr));
    dialog.MoveWindow({0, 0, 100, 60});
    tool = dialog.GetDlgItem(10);
    tool->MoveWindow({10, 10, 40, 20});
    dialog.ShowWindow(ShowCommand::Show);
    ASSERT_TRUE(tip.Create(*tool, TTS_ALWAYSTIP));
    // A 1 ms delay lets the tip appear within a short pump.
    tip.SetDelayTime(1);
  }
  // QToolTip is shared across the application, so hiding it keeps a tip from one test from still
  // showing in the next.
  void TearDown() override { QToolTip::hideText(); }

  int argc = 0;
  Application app{argc, nullptr};
  Dialog dialog{kTemplate, nullptr};
  Control* tool = nullptr;
  ToolTip tip;
};

TEST_F(ToolTipTest, ATextShowsAtRestOverItsToolAndHidesOnLeaveOrPress) {
  ASSERT_TRUE(tip.AddTool(*tool, u"暂停下载", {0, 0, 40, 20}, 1));
  // The same identifier on the same tool is refused, and the count stays at 1.
  EXPECT_FALSE(tip.AddTool(*tool, u"again", {0, 0, 40, 20}, 1));  // identifier taken
  EXPECT_EQ(tip.GetToolCount(), 1);
  QWidget* widget = tool->Widget();
  SendMove(widget, {5, 5}, QEvent::Enter);
  ASSERT_TRUE(PumpUntil([&] { return tip.IsShowing(); }));
  EXPECT_EQ(QToolTip::text(), QString::fromUtf16(u"暂停下载"));
  SendMove(widget, {5, 5}, QEvent::MouseButtonPress);
  EXPECT_FALSE(tip.IsShowing());

  // After a press hid the tip, a move over the tool arms it again.
  SendMove(widget, {6, 6});
  ASSERT_TRUE(PumpUntil([&] { return tip.IsShowing(); }));
  // A double click relayed directly also hides the tip.
  tip.RelayEvent({MessageKind::LButtonDblClk, tool, 0, {6, 6}});
  EXPECT_FALSE(tip.IsShowing());

  SendMove(widget, {7, 7});
  ASSERT_TRUE(PumpUntil([&] { return tip.IsShowing(); }));
  tip.UpdateTipText(u"继续下载", *tool, 1);
  tip.SetDelayTime(INT_MAX);  // the tip then stays ten times as long: more than an int holds
  // Update pushes the changed text to the tip that is already showing.
  tip.Update();
  EXPECT_EQ(QToolTip::text(), QString::fromUtf16(u"继续下载"));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(widget, &leave);
  EXPECT_FALSE(tip.IsShowing());
}

TEST_F(ToolTipTest, NothingShowsForAnEmptyTextAnInactiveTipOrOutsideTheToolsRectangle) {
  struct Case {
    const char* name;
    const char16_t* text;
    bool active;
    QPoint at;
  } cases[] = {
      {"empty text", u"", true, {5, 5}},
      {"inactive", u"text", false, {5, 5}},
      {"outside the tool's rectangle", u"text", true, {35, 15}},
  };
  for (const Case& c : cases) {
    ToolTip other;
    ASSERT_TRUE(other.Create(*tool));
    other.SetDelayTime(1);
    // The tool rectangle is 20 by 10, so the case at (35, 15) lies outside it although it is still
    // on the widget.
    ASSERT_TRUE(other.AddTool(*tool, c.text, {0, 0, 20, 10}, 7));
    other.Activate(c.active);
    SendMove(tool->Widget(), c.at, QEvent::Enter);
    SendMove(tool->Widget(), c.at);
    PumpFor(std::chrono::milliseconds(30));  // the 1 ms delay has fired by then
    // TimesShown being 0 shows the tip never appeared, not even briefly before hiding again.
    EXPECT_EQ(other.TimesShown(), 0) << c.name;
    EXPECT_FALSE(other.IsShowing()) << c.name;
  }
}

}  // namespace
