// Dialogs made from templates: controls bound by identifier, notifications
// to the dialog or reflected to the control, the control-colour question,
// keys through the filters of the target and its parents, and the layered
// looks (an image with per-pixel alpha; a colour key left unpainted).
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWidget>
#include <vector>

#include "platform/paint/Bitmap.h"
#include "platform/win/Application.h"
#include "platform/win/Control.h"
#include "platform/win/Dialog.h"

namespace {

using namespace platform::win;

// Sends only a KeyPress with no release. The text argument is what an edit would type for that
// key.
void SendKey(QWidget* widget, int key, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(widget, &press);
}

// Press and release name LeftButton as the event's button, while a move names none. The buttons
// argument is the mask of buttons held.
void SendMouse(QWidget* widget, QEvent::Type type, QPoint local, Qt::MouseButtons buttons) {
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, QPointF(local), QPointF(widget->mapToGlobal(local)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

// Both halves land on the centre, so the release falls inside the widget and counts as a click.
void Click(QWidget* widget) {
  const QPoint centre = widget->rect().center();
  SendMouse(widget, QEvent::MouseButtonPress, centre, Qt::LeftButton);
  SendMouse(widget, QEvent::MouseButtonRelease, centre, Qt::NoButton);
}

// A control that records what reaches it.
class RecordingControl : public Control {
 public:
  // Counts subclassing calls, so a test can see that binding subclasses a control exactly once.
  void PreSubclassWindow() override { ++subclassed; }
  // Returning true marks a reflected notification as handled.
  bool OnReflectedCommand(int code) override {
    reflected.push_back(code);
    return true;
  }
  // Records key-downs and returns false, so the key goes on to the parent's filter and then to the
  // widget.
  bool PreTranslateMessage(Message& message) override {
    if (message.kind == MessageKind::KeyDown) keys.push_back(message.key);
    return false;
  }
  int subclassed = 0;
  std::vector<int> reflected;
  std::vector<unsigned> keys;
};

// The main dialog's template, its buttons and edit bound to recording controls.
class TestDialog : public Dialog {
 public:
  TestDialog() : Dialog(102, nullptr) {}
  void DoDataExchange() override {
    // The && chain stops at the first failed binding, so bound is true only when all three
    // succeed. unknownBound starts true, so it reads false only if binding an identifier that is
    // not in the template returned false.
    bound = BindControl(1002, browse) && BindControl(1001, edit) && BindControl(1025, link);
    unknownBound = BindControl(4242, spare);
  }
  bool OnCommand(int id, int code) override {
    commands.emplace_back(id, code);
    // Returning false for the link leaves its notification unhandled, which is why it is then
    // reflected to the link control.
    return id != 1025;  // the link's click is left to the link
  }
  bool PreTranslateMessage(Message& message) override {
    if (message.kind == MessageKind::KeyDown) keys.push_back(message.key);
    // Only the configured key is swallowed. With swallowKey left at 0, every key passes.
    return message.kind == MessageKind::KeyDown && message.key == swallowKey;
  }
  ControlColours OnCtlColor(Window* window) override {
    ControlColours colours;
    // The dialog itself gets the colour-key brush, so its background is what the layered colour
    // key leaves transparent. COLORREF order is 0x00BBGGRR, so 0x00182938 paints RGB 0x382918.
    colours.brush = window == this ? Brush::Solid(kColourKey) : Brush::Solid(0x00182938);
    colours.textColour = 0x000AD8F7;
    return colours;
  }
  RecordingControl browse, edit, link, spare;
  bool bound = false;
  bool unknownBound = true;
  unsigned swallowKey = 0;
  std::vector<std::pair<int, int>> commands;
  std::vector<unsigned> keys;
};

class DialogTest : public ::testing::Test {
 protected:
  // The bindings have run once Create returns, which is why the tests read bound and subclassed
  // directly.
  void SetUp() override { ASSERT_TRUE(dialog.Create(nullptr)); }
  int argc = 0;
  // Members initialise in declaration order, so the Application exists before the dialog is
  // constructed.
  Application app{argc, nullptr};
  TestDialog dialog;
};

TEST_F(DialogTest, TemplateControlsAreCreatedAndBoundByIdentifier) {
  EXPECT_TRUE(dialog.bound);
  EXPECT_FALSE(dialog.unknownBound);
  EXPECT_EQ(dialog.browse.subclassed, 1);
  EXPECT_EQ(dialog.GetDlgItem(1002), &dialog.browse);
  EXPECT_EQ(dialog.browse.GetWindowText(), u"浏览");
  EXPECT_EQ(dialog.browse.GetControlClass(), ControlClass::Button);
  EXPECT_EQ(dialog.browse.GetParent(), &dialog);
  // Every template control exists, bound or not, with its text and style.
  ASSERT_NE(dialog.GetDlgItem(1027), nullptr);
  EXPECT_EQ(dialog.GetDlgItem(1027)->GetWindowText(), u"请选择保存目录");
  // The owner-draw bit is checked under BS_TYPEMASK because the other style bits share the word.
  EXPECT_EQ(dialog.GetDlgItem(1011)->GetStyle() & BS_TYPEMASK, BS_OWNERDRAW);
  EXPECT_TRUE(dialog.GetDlgItem(1004)->Widget()->isHidden());  // not WS_VISIBLE
  EXPECT_FALSE(dialog.GetDlgItem(1006)->Widget()->isHidden());
  EXPECT_EQ(dialog.GetDlgItem(9999), nullptr);
}

TEST_F(DialogTest, NotificationsGoToTheDialogAndUnhandledOnesToTheControl) {
  Click(dialog.browse.Widget());
  // Adding SS_NOTIFY first is what makes the link's click produce the STN_CLICKED entry expected
  // below.
  dialog.GetDlgItem(1025)->ModifyStyle(0, SS_NOTIFY);
  Click(dialog.link.Widget());
  // Setting the text from code also produces EN_CHANGE.
  dialog.edit.SetWindowText(u"/tmp/下载");
  const std::vector<std::pair<int, int>> expected = {{1002, BN_CLICKED}, {1025, STN_CLICKED}, {1001, EN_CHANGE}};
  EXPECT_EQ(dialog.commands, expected);
  // The dialog handled the browse click, so it was not reflected.
  EXPECT_TRUE(dialog.browse.reflected.empty());
  EXPECT_EQ(dialog.link.reflected, std::vector<int>{STN_CLICKED});
  EXPECT_EQ(dialog.edit.GetWindowText(), u"/tmp/下载");
}

TEST_F(DialogTest, APressReleasedOutsideTheButtonIsNoClick) {
  QWidget* button = dialog.browse.Widget();
  SendMouse(button, QEvent::MouseButtonPress, button->rect().center(), Qt::LeftButton);
  // The release at (-5, -5) lies outside the button, so no BN_CLICKED is sent.
  SendMouse(button, QEvent::MouseButtonRelease, QPoint(-5, -5), Qt::NoButton);
  EXPECT_TRUE(dialog.commands.empty());
}

TEST_F(DialogTest, KeysPassTheFiltersOfTheTargetAndItsParents) {
  // Qt::Key_Return arrives as VK_RETURN and Qt::Key_A as 'A'.
  dialog.swallowKey = VK_RETURN;
  SendKey(dialog.edit.Widget(), Qt::Key_Return);
  SendKey(dialog.edit.Widget(), Qt::Key_A, QStringLiteral("a"));
  // Both filters see both keys: the edit's filter passes each key up, and the dialog's filter then
  // swallows only Enter.
  EXPECT_EQ(dialog.edit.keys, (std::vector<unsigned>{VK_RETURN, 'A'}));
  EXPECT_EQ(dialog.keys, (std::vector<unsigned>{VK_RETURN, 'A'}));
  // The swallowed Enter typed nothing; the A did.
  EXPECT_EQ(dialog.edit.GetWindowText(), u"a");
  // Escape that no filter takes cancels the dialog.
  SendKey(dialog.browse.Widget(), Qt::Key_Escape);
  EXPECT_TRUE(dialog.IsEnded());
}

TEST_F(DialogTest, TheColourKeyIsLeftUnpaintedAndPressesOnItGoThrough) {
  dialog.AddLayeredStyle();
  // Once the layered style is added, the dialog shows nothing until attributes or an image are
  // given.
  EXPECT_TRUE(dialog.IsShowingNothing());  // layered, but no picture given yet
  dialog.SetLayeredAttributes(kColourKey, 0, platform::LWA_COLORKEY);
  EXPECT_FALSE(dialog.IsShowingNothing());
  dialog.MoveWindow({0, 0, 300, 200});
  dialog.edit.MoveWindow({10, 10, 100, 20});
  dialog.browse.ShowWindow(ShowCommand::Hide);
  dialog.ShowWindow(ShowCommand::Show);
  const QImage picture = dialog.Widget()->grab().toImage();
  // The dialog's own background (the key) stays transparent; the edit's
  // brush is painted.
  EXPECT_EQ(qAlpha(picture.pixel(200, 150)), 0);
  EXPECT_EQ(QColor(picture.pixel(50, 20)).rgb() & 0xFFFFFF, 0x382918u);
}

TEST_F(DialogTest, ALayeredImageIsTheWindowsWholePictureAtItsOwnSize) {
  platform::paint::Bitmap image(40, 30, platform::paint::PixelFormat::PremultipliedArgb);
  // Every pixel gets alpha 250, except (0, 0), which is set fully transparent.
  image.Fill(0xFA000000u | 0x00204060u);  // alpha 250, premultiplied
  image.SetPixel(0, 0, 0);
  // The window takes the image's position and size, so the rectangle becomes 5, 7, 40, 30.
  dialog.SetLayeredImage(image, {5, 7}, {40, 30});
  EXPECT_EQ(dialog.GetWindowRect(), (Rect{5, 7, 40, 30}));
  // Every template control is hidden so that no child covers the pixels sampled from the grab.
  for (Control* control : {static_cast<Control*>(&dialog.browse), dialog.GetDlgItem(1006)}) {
    control->ShowWindow(ShowCommand::Hide);
  }
  dialog.edit.ShowWindow(ShowCommand::Hide);
  for (int id : {1007, 1009, 1014, 1000, 1024, 1025, 1026, 1011, 1012, 1003, 1010, 1008}) {
    dialog.GetDlgItem(id)->ShowWindow(ShowCommand::Hide);
  }
  dialog.ShowWindow(ShowCommand::Show);
  const QImage picture = dialog.Widget()->grab().toImage();
  // The grab's size matches the image, not the template's dialog size.
  ASSERT_EQ(picture.size(), QSize(40, 30));
  EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(picture.pixel(20, 15)), 250);
}

}  // namespace
