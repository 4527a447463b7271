// The start of the program and the background window: where it opens, the
// carried dialog over it, its translucency, the keys that ask the carried
// dialog to close, dragging, and the ways the pair ends.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <vector>

#include "app/BackgroundDialog.h"
#include "app/Ctavek_BTDownloadApp.h"
#include "platform/paint/Bitmap.h"
#include "platform/win/Application.h"
#include "res/ProgramResources.h"

namespace {

using namespace platform::win;

// The carried dialog with a scripted close question and no advertisement.
class ScriptedDialog : public Ctavek_BTDownloadDlg {
 public:
  // Clearing adListUrl leaves the carried dialog with no advertisement list to fetch.
  explicit ScriptedDialog(Window* parent) : Ctavek_BTDownloadDlg(parent) { adListUrl.clear(); }
  // Each key the close question is put with is appended in order, and the scripted answer decides
  // whether closing goes ahead; an empty asked vector means the question was never put.
  bool CanClose(unsigned key) override {
    asked.push_back(key);
    return answer;
  }
  // The point is recorded before the press is passed on to the dialog's own handler, so the normal
  // handling of the press still runs while the test sees what arrived.
  void OnLButtonDown(unsigned flags, Point point) override {
    presses.push_back(point);
    Ctavek_BTDownloadDlg::OnLButtonDown(flags, point);
  }
  // A close is refused unless a test sets answer to true.
  bool answer = false;
  std::vector<unsigned> asked;
  std::vector<Point> presses;
};

using TestBackground = BackgroundDialog<ScriptedDialog, 180>;

// Only a key press is sent, with no release. sendEvent delivers it synchronously, so its effects
// can be checked on the next line.
void SendKey(QWidget* widget, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
}

// A move names no button of its own and reports the held buttons through buttons; a press or
// release names the left button. The tests pass the same point as local and global because both
// windows start at the origin.
void SendMouse(QWidget* widget, QEvent::Type type, QPoint local, QPoint global, Qt::MouseButtons buttons) {
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, QPointF(local), QPointF(global), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

// Every test gets its own application and a background window that is created without a parent and
// shown. Dragging is enabled and the caption is set before Create.
class BackgroundDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    background.dragEnabled = true;
    background.SetCaption(u"Drowmere下载器");
    // ASSERT in SetUp stops the test when Create fails, so no test body runs against a window that
    // does not exist.
    ASSERT_TRUE(background.Create(nullptr));
    background.ShowWindow(ShowCommand::Show);
  }
  bool BothEnded() const { return background.IsEnded() && background.child.IsEnded(); }
  bool NeitherEnded() const {
    return !background.IsEnded() && !background.child.IsEnded() && background.child.IsWindowVisible();
  }
  int argc = 0;
  // Members are built in declaration order, so app exists before background is constructed and is
  // destroyed after it.
  Application app{argc, nullptr};
  TestBackground background{Ctavek_BTDownloadApp::kBackgroundTemplate, nullptr, 0, 0};
};

// The background opens at the origin at 945 by 614, and the carried dialog covers exactly the same
// rectangle as a visible child of the background.
TEST_F(BackgroundDialogTest, OpensAtTheTopLeftWithTheCarriedDialogExactlyOverIt) {
  EXPECT_EQ(background.GetWindowRect(), (Rect{0, 0, 945, 614}));
  EXPECT_EQ(background.child.GetWindowRect(), background.GetWindowRect());
  EXPECT_EQ(background.GetWindowText(), u"Drowmere下载器");
  EXPECT_TRUE(background.Widget()->windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(background.child.IsWindowVisible());
  EXPECT_EQ(background.child.GetParent(), &background);
}

// The window's alpha is compared with the alpha of PNG 180, the image the BackgroundDialog alias
// names, at one fully transparent point and one fully opaque point.
TEST_F(BackgroundDialogTest, TheWindowIsTranslucentWherePng180Is) {
  const auto bytes = res::ProgramResources().Find(180, u"PNG");
  ASSERT_TRUE(bytes);
  const platform::paint::Bitmap png = platform::paint::Bitmap::Decode(*bytes);
  const QImage picture = background.Widget()->grab().toImage();
  ASSERT_EQ(picture.size(), QSize(945, 614));
  // A corner outside the rounded image, and a point inside it that no
  // control covers.
  ASSERT_EQ(platform::paint::AlphaOf(png.Pixel(0, 0)), 0);
  ASSERT_EQ(platform::paint::AlphaOf(png.Pixel(472, 250)), 255);
  EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);
  // Where the image is opaque, the grabbed pixel is expected to have alpha 250 rather than the
  // image's 255.
  EXPECT_EQ(qAlpha(picture.pixel(472, 250)), 250);
}

struct KeyCase {
  const char* name;
  bool onBackground;  // the key is aimed at the background window, else at a control of the dialog
  int key;
  // This is the value CanClose returns for this case.
  bool answer;  // what CanClose says
  // These are the keys CanClose must have been asked about, in order.
  std::vector<unsigned> asked;
  // This says whether both the background and the carried dialog end.
  bool ends;
};

// Enter on a control is never put to CanClose. Escape on either target and Enter on the background
// are put with their virtual-key codes, and the answer alone decides whether the pair ends.
TEST_F(BackgroundDialogTest, EnterAndEscape) {
  const KeyCase cases[] = {
      {"Enter on a control does nothing", false, Qt::Key_Return, true, {}, false},
      {"Escape on a control, refused", false, Qt::Key_Escape, false, {VK_ESCAPE}, false},
      {"Escape on a control, agreed", false, Qt::Key_Escape, true, {VK_ESCAPE}, true},
      {"Enter on the background, refused", true, Qt::Key_Return, false, {VK_RETURN}, false},
      {"Enter on the background, agreed", true, Qt::Key_Return, true, {VK_RETURN}, true},
      {"Escape on the background, refused", true, Qt::Key_Escape, false, {VK_ESCAPE}, false},
      {"Escape on the background, agreed", true, Qt::Key_Escape, true, {VK_ESCAPE}, true},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new pair for each case keeps an ended window from carrying over into the next case.
    TestBackground pair(Ctavek_BTDownloadApp::kBackgroundTemplate, nullptr, 0, 0);
    ASSERT_TRUE(pair.Create(nullptr));
    pair.ShowWindow(ShowCommand::Show);
    pair.child.answer = c.answer;
    // The control target is the exit button of the carried dialog.
    QWidget* target = c.onBackground ? pair.Widget() : pair.child.GetDlgItem(Ctavek_BTDownloadDlg::kExitId)->Widget();
    SendKey(target, c.key);
    EXPECT_EQ(pair.child.asked, c.asked);
    EXPECT_EQ(pair.IsEnded(), c.ends);
    EXPECT_EQ(pair.child.IsEnded(), c.ends);
  }
}

// The press reaches the carried dialog, and the moves and the release go to the background window.
TEST_F(BackgroundDialogTest, APressOnAnUnpaintedAreaDragsBothWindows) {
  QWidget* dialog = background.child.Widget();
  const QPoint start(500, 150);  // no control there: the colour key
  SendMouse(dialog, QEvent::MouseButtonPress, start, start, Qt::LeftButton);
  // The carried dialog hears of the press in its own coordinates.
  ASSERT_EQ(background.child.presses.size(), 1u);
  EXPECT_EQ(background.child.presses[0], (Point{500, 150}));
  QWidget* window = background.Widget();
  // The position follows the offset from the press point rather than adding up the steps. Pressing
  // at (500,150) and moving to (530,170) puts the window at (30,20), not at the (40,25) that
  // summing both steps would give.
  for (QPoint step : {QPoint(10, 5), QPoint(30, 20)}) {
    SendMouse(window, QEvent::MouseMove, start + step, start + step, Qt::LeftButton);
  }
  // After the release, a move back to the start point without the button leaves the window at
  // (30,20).
  SendMouse(window, QEvent::MouseButtonRelease, start + QPoint(30, 20), start + QPoint(30, 20), Qt::NoButton);
  EXPECT_EQ(background.GetWindowRect(), (Rect{30, 20, 945, 614}));
  EXPECT_EQ(background.child.GetWindowRect(), background.GetWindowRect());
  // Later moves without the button move nothing.
  SendMouse(window, QEvent::MouseMove, start, start, Qt::NoButton);
  EXPECT_EQ(background.GetWindowRect(), (Rect{30, 20, 945, 614}));
}

// With dragEnabled cleared after creation, the press does not even reach the carried dialog's
// OnLButtonDown, and the move leaves the window at the origin.
TEST_F(BackgroundDialogTest, WithTheDragFlagClearedPressesDoNothing) {
  background.dragEnabled = false;
  const QPoint start(500, 150);
  SendMouse(background.child.Widget(), QEvent::MouseButtonPress, start, start, Qt::LeftButton);
  SendMouse(background.Widget(), QEvent::MouseMove, start + QPoint(30, 20), start + QPoint(30, 20), Qt::LeftButton);
  EXPECT_TRUE(background.child.presses.empty());
  EXPECT_EQ(background.GetWindowRect(), (Rect{0, 0, 945, 614}));
}

// Moving the child to (100,100,200,200) is expected to leave it with the background's rectangle
// again.
TEST_F(BackgroundDialogTest, MovingTheCarriedDialogAloneSnapsItBack) {
  background.child.MoveWindow({100, 100, 200, 200});
  EXPECT_EQ(background.child.GetWindowRect(), background.GetWindowRect());
}

// Destroying the child window ends the background without the close question being put.
TEST_F(BackgroundDialogTest, DestroyingTheCarriedDialogEndsTheBackground) {
  background.child.DestroyWindow();
  EXPECT_TRUE(background.IsEnded());
  EXPECT_TRUE(background.child.asked.empty());
}

TEST_F(BackgroundDialogTest, TheSystemCloseCommandEndsWithoutAsking) {
  background.SendSysCommand(SysCommand::Close);
  EXPECT_TRUE(background.IsEnded());
  EXPECT_TRUE(background.child.asked.empty());
}

// Minimising the child makes the background iconic. The exit button puts the close question with
// VK_ESCAPE, and an agreeing answer ends both windows.
TEST_F(BackgroundDialogTest, TheExitButtonAsksAndTheMinimiseButtonMinimisesThePair) {
  background.child.OnCommand(Ctavek_BTDownloadDlg::kMinimizeId, BN_CLICKED);
  EXPECT_TRUE(background.IsIconic());
  background.child.answer = true;
  background.child.OnCommand(Ctavek_BTDownloadDlg::kExitId, BN_CLICKED);
  EXPECT_EQ(background.child.asked, std::vector<unsigned>{VK_ESCAPE});
  EXPECT_TRUE(BothEnded());
}

// The program's own start: the modal background dialog with the carried
// dialog as the application's main window, ended by the close command.
TEST(ApplicationStart, RunsTheBackgroundDialogModallyUntilItIsClosed) {
  Ctavek_BTDownloadApp program;
  program.adListUrl.clear();
  Rect backgroundRect, dialogRect;
  std::u16string title, registryKey;
  bool mainWindowIsTheCarriedDialog = false;
  // A zero-delay single shot runs once Run has started its event loop, while the modal background
  // is up. It collects the state through references and then sends the close command that lets Run
  // return.
  QTimer::singleShot(0, [&] {
    Application* app = program.Application();
    ASSERT_NE(app, nullptr);
    Dialog* main = app->MainWindow();
    ASSERT_NE(main, nullptr);
    mainWindowIsTheCarriedDialog = dynamic_cast<Ctavek_BTDownloadDlg*>(main) != nullptr;
    // The background is reached as the parent of the application's main window.
    auto* background = dynamic_cast<Dialog*>(main->GetParent());
    ASSERT_NE(background, nullptr);
    backgroundRect = background->GetWindowRect();
    dialogRect = main->GetWindowRect();
    title = background->GetWindowText();
    registryKey = app->RegistryKey();
    background->SendSysCommand(SysCommand::Close);
  });
  int argc = 0;
  EXPECT_EQ(program.Run(argc, nullptr), 0);
  EXPECT_TRUE(mainWindowIsTheCarriedDialog);
  EXPECT_EQ(backgroundRect, (Rect{0, 0, 945, 614}));
  EXPECT_EQ(dialogRect, backgroundRect);
  EXPECT_EQ(title, u"Drowmere下载器");
  EXPECT_EQ(registryKey, u"应用程序向导生成的本地应用程序");
  // Once Run has returned, the program no longer reports an application.
  EXPECT_EQ(program.Application(), nullptr);
}

}  // namespace
