// The queue from worker threads to the UI thread: messages arrive whole and
// in order while the main window exists; afterwards posts fail, nothing is
// delivered, and blocking calls return without running.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QAbstractButton>
#include <QTimer>
#include <any>
#include <thread>
#include <vector>

#include "platform/win/Application.h"
#include "platform/win/Dialog.h"
#include "platform/win/MainWindowPost.h"
#include "platform/win/ScriptedShell.h"
#include "platform/win/Shell.h"
#include "tests/support/qt/EventPump.h"

namespace {

using platform::PostedMessage;
using platform::win::Application;
using testsupport::PumpUntil;

struct Record {
  long long first = 0;
  long long second = 0;
  int sequence = 0;
};

// A main window that keeps what it receives.
class ReceivingDialog : public platform::win::Dialog {
 public:
  ReceivingDialog() : Dialog(176, nullptr) {}
  void OnAppMessage(const PostedMessage& message) override {
    ids.push_back(message.id);
    records.push_back(std::any_cast<Record>(message.payload));
  }
  std::vector<unsigned> ids;
  std::vector<Record> records;
};

class UiQueueTest : public ::testing::Test {
 protected:
  int argc = 0;
  Application app{argc, nullptr};
  ReceivingDialog dialog;
};

TEST_F(UiQueueTest, RecordsFromAWorkerArriveWholeAndInOrder) {
  app.SetMainWindow(&dialog);
  ASSERT_TRUE(dialog.Create(nullptr));
  constexpr int kCount = 500;
  std::thread worker([] {
    for (int i = 0; i < kCount; ++i) {
      // Large values in both halves catch a record torn or mixed on its way.
      Record record{0x1234567800000000LL + i, -(0x7654321000000000LL + i), i};
      EXPECT_TRUE(platform::PostToMainWindow({platform::WM_USER + 102, record}));
    }
  });
  worker.join();
  EXPECT_TRUE(PumpUntil([&] { return dialog.records.size() == kCount; }));
  ASSERT_EQ(dialog.records.size(), std::size_t(kCount));
  for (int i = 0; i < kCount; ++i) {
    EXPECT_EQ(dialog.ids[i], platform::WM_USER + 102);
    EXPECT_EQ(dialog.records[i].sequence, i);
    EXPECT_EQ(dialog.records[i].first, 0x1234567800000000LL + i);
    EXPECT_EQ(dialog.records[i].second, -(0x7654321000000000LL + i));
  }
}

TEST_F(UiQueueTest, PostsFailAndNothingArrivesOnceTheWindowIsGone) {
  app.SetMainWindow(&dialog);
  // Before the window exists.
  EXPECT_FALSE(platform::PostToMainWindow({platform::WM_USER + 102, Record{}}));
  ASSERT_TRUE(dialog.Create(nullptr));
  // Queued while the window lives, then the window goes before delivery.
  EXPECT_TRUE(platform::PostToMainWindow({platform::WM_USER + 102, Record{1, 2, 3}}));
  dialog.DestroyWindow();
  bool posted = true;
  std::thread([&] { posted = platform::PostToMainWindow({platform::WM_USER + 101, Record{}}); }).join();
  EXPECT_FALSE(posted);
  QCoreApplication::processEvents();
  EXPECT_TRUE(dialog.records.empty());
}

TEST_F(UiQueueTest, BlockingCallsRunOnTheUiThreadOrReturnTheDefault) {
  app.SetMainWindow(&dialog);
  ASSERT_TRUE(dialog.Create(nullptr));
  const std::thread::id uiThread = std::this_thread::get_id();

  // While the window exists the call runs on the UI thread.
  std::thread::id ranOn;
  bool ran = false;
  std::thread worker([&] { ran = Application::CallOnUiThread([&] { ranOn = std::this_thread::get_id(); }); });
  EXPECT_TRUE(PumpUntil([&] { return ranOn != std::thread::id(); }));
  worker.join();
  EXPECT_TRUE(ran);
  EXPECT_EQ(ranOn, uiThread);

  // A call waiting when the window goes returns without running. The UI
  // thread runs no events until the call is queued, so it cannot run early;
  // afterwards it pumps them, so a call that closing left queued would run.
  std::atomic<bool> ranLate = true;
  std::atomic<bool> calledLate = false;
  std::atomic<bool> returned = false;
  std::thread waiting([&] {
    ranLate = Application::CallOnUiThread([&] { calledLate = true; });
    returned = true;
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (app.Queue().WaitingCalls() == 0 && !returned && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(app.Queue().WaitingCalls(), 1u) << "the worker's call is queued";
  dialog.DestroyWindow();
  EXPECT_TRUE(PumpUntil([&] { return returned.load(); }, std::chrono::minutes(1)));
  waiting.join();
  EXPECT_FALSE(ranLate);
  EXPECT_FALSE(calledLate);

  // With the UI gone, a message box from a worker gets its default answer.
  platform::win::ScriptedShell shell;
  platform::win::SetShell(&shell);
  shell.QueueMessageBoxAnswer(platform::win::IDYES);
  int answer = 0;
  std::thread([&] {
    answer = platform::win::ShowMessageBox(nullptr, {u"继续？", u"下载器", platform::win::MessageBoxButtons::YesNo});
  }).join();
  platform::win::SetShell(nullptr);
  EXPECT_EQ(answer, platform::win::IDNO);
  EXPECT_TRUE(shell.MessageBoxes().empty());
}

TEST_F(UiQueueTest, AMessageBoxFromAWorkerRunsOnTheUiThreadWhileTheWorkerWaits) {
  app.SetMainWindow(&dialog);
  ASSERT_TRUE(dialog.Create(nullptr));
  platform::win::ScriptedShell shell;
  platform::win::SetShell(&shell);
  shell.QueueMessageBoxAnswer(platform::win::IDYES);
  std::atomic<int> answer{0};
  std::thread worker([&] {
    answer = platform::win::ShowMessageBox(&dialog, {u"正在下载中", u"下载器", platform::win::MessageBoxButtons::YesNo});
  });
  EXPECT_TRUE(PumpUntil([&] { return answer != 0; }));
  worker.join();
  platform::win::SetShell(nullptr);
  EXPECT_EQ(answer, platform::win::IDYES);
  ASSERT_EQ(shell.MessageBoxes().size(), 1u);
  EXPECT_EQ(shell.MessageBoxes()[0].owner, &dialog);
  EXPECT_EQ(shell.MessageBoxes()[0].request.caption, u"下载器");
}

TEST_F(UiQueueTest, WindowCallsFromAWorkerAreCarriedToTheUiThread) {
  app.SetMainWindow(&dialog);
  ASSERT_TRUE(dialog.Create(nullptr));
  std::atomic<bool> done{false};
  std::thread worker([&] {
    dialog.SetWindowText(u"下载状态");
    dialog.EnableWindow(false);
    done = true;
  });
  EXPECT_TRUE(PumpUntil([&] { return done.load(); }));
  worker.join();
  EXPECT_EQ(dialog.GetWindowText(), u"下载状态");
  EXPECT_FALSE(dialog.IsWindowEnabled());
  dialog.DestroyWindow();
  // With the window gone the call does nothing and does not block.
  std::thread([&] { dialog.SetWindowText(u"x"); }).join();
}

}  // namespace

namespace {

// The program's shell opens only web addresses and existing files.
TEST(QtShell, RefusesWhatItMustNotOpen) {
  platform::win::Shell& shell = platform::win::CurrentShell();
  for (const char16_t* url : {u"file:///etc/passwd", u"javascript:alert(1)", u"ftp://example.net/x", u"not a url"}) {
    EXPECT_FALSE(shell.OpenUrl(url, true)) << std::string(url, url + std::char_traits<char16_t>::length(url));
  }
  EXPECT_FALSE(shell.OpenFile(u"/nonexistent/下载/setup.exe", u"/nonexistent/下载"));
}

// The folder picker opens in the user's home folder, whatever the current
// folder, under the caller's title.
TEST(QtShell, TheFolderPickerOpensInTheHomeFolder) {
  const QString current = QDir::currentPath();
  QDir::setCurrent(QDir::rootPath());
  QString shownFolder;
  QString shownTitle;
  QTimer::singleShot(0, [&] {
    auto* picker = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (picker == nullptr) return;
    shownFolder = picker->directory().absolutePath();
    shownTitle = picker->windowTitle();
    picker->reject();
  });
  const auto picked = platform::win::CurrentShell().BrowseForFolder(nullptr, u"存放路径选择：");
  QDir::setCurrent(current);
  EXPECT_FALSE(picked.has_value());
  EXPECT_EQ(shownFolder, QDir::homePath());
  EXPECT_EQ(shownTitle, QString::fromUtf8("存放路径选择："));
}

// Message boxes speak the program's language: the buttons are Chinese on any
// system.
TEST(QtShell, MessageBoxButtonsAreChinese) {
  struct Row {
    const char* name;
    platform::win::MessageBoxButtons buttons;
    QStringList texts;
  };
  const Row rows[] = {
      {"yes and no", platform::win::MessageBoxButtons::YesNo, {QString::fromUtf8("是(&Y)"), QString::fromUtf8("否(&N)")}},
      {"ok", platform::win::MessageBoxButtons::Ok, {QString::fromUtf8("确定")}},
  };
  for (const Row& row : rows) {
    QStringList shown;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      for (QAbstractButton* button : box->buttons()) shown.append(button->text());
      box->done(QMessageBox::No);
    });
    platform::win::MessageBoxRequest request;
    request.caption = u"下载器";
    request.text = u"您确定要退出下载器吗？";
    request.buttons = row.buttons;
    platform::win::CurrentShell().MessageBox(nullptr, request);
    shown.sort();
    QStringList expected = row.texts;
    expected.sort();
    EXPECT_EQ(shown, expected) << row.name;
  }
}

}  // namespace
