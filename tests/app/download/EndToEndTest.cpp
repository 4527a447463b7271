// The whole program against a local demo of the game's servers: its windows
// (offscreen), the game list and metainfo file through the local proxy for
// the program's hosts, and a tracker and a seeder on 127.0.0.1. The user's
// presses are mouse presses on the buttons. Runs in a private network
// namespace.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <csignal>
#include <cstdlib>

#include "DemoGameServers.h"
#include "MainDialogHarness.h"
#include "app/Ctavek_BTDownloadApp.h"
#include "app/ProgramTemplates.h"
#include "engine/DownloadEngine.h"

// The engine's test hook (declared in engine/TorrentTasks.h, which names
// the library's types): forgets the tasks, the stop request and the name.
void ResetEngineForTesting();

namespace downloadtest {
namespace {

using platform::win::Application;

constexpr std::int64_t MiB = std::int64_t{1} << 20;

void SendMouse(QWidget* widget, QEvent::Type type, Qt::MouseButtons buttons) {
  const QPoint centre = widget->rect().center();
  QMouseEvent event(type, QPointF(centre), QPointF(widget->mapToGlobal(centre)), Qt::LeftButton, buttons,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &event);
}

// A press and release of the left button in the middle of a control.
void Click(platform::win::Window& control) {
  ASSERT_TRUE(control.IsWindowVisible());
  SendMouse(control.Widget(), QEvent::MouseButtonPress, Qt::LeftButton);
  SendMouse(control.Widget(), QEvent::MouseButtonRelease, Qt::NoButton);
}

class EndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "end-to-end-XXXXXX").string();
    root = mkdtemp(pattern.data());
    fs::create_directories(root / "home");
    setenv("HOME", (root / "home").c_str(), 1);  // the folder offered first is $HOME/Drowmere
    unsetenv("no_proxy");
    unsetenv("NO_PROXY");
    app::RegisterProgramTemplates();
    platform::win::SetShell(&shell);
  }
  void TearDown() override {
    platform::win::SetShell(nullptr);
    unsetenv("http_proxy");
    servers.reset();
    fs::remove_all(root);
  }

  void StartServers(int uploadLimit) {
    SwarmOptions options;
    options.name = "Drowmere-Setup.bin";
    options.payloadBytes = 24 * MiB;
    options.uploadLimit = uploadLimit;
    servers = std::make_unique<DemoGameServers>(root / "servers", options);
    setenv("http_proxy", servers->ProxyUrl().c_str(), 1);
  }

  // Runs the program's windows as the application object does, with script
  // run inside their modal loop; returns once the windows have closed and
  // every worker has ended.
  void RunProgram(const std::function<void(Ctavek_BTDownloadDlg&)>& script) {
    ResetEngineForTesting();
    {
      ProgramBackgroundDialog background(Ctavek_BTDownloadApp::kBackgroundTemplate, nullptr, 0, 0);
      background.SetCaption(std::u16string(Ctavek_BTDownloadApp::kTitle));
      application.SetMainWindow(&background.child);
      QTimer::singleShot(0, [&] { script(background.child); });
      background.DoModal();
      application.SetMainWindow(nullptr);
      EXPECT_TRUE(PumpUntil([] { return Application::RunningWorkers() == 0; }));
    }
  }

  // "立刻下载", then "开始下载" with the folder offered.
  void StartDownload(Ctavek_BTDownloadDlg& dialog) {
    Click(dialog.downloadNowButton);
    Click(dialog.startButton);
    EXPECT_EQ(dialog.captionStatic.GetWindowText(), u"下载状态");
  }

  // The exit button, answered Yes.
  void Exit(Ctavek_BTDownloadDlg& dialog) {
    shell.QueueMessageBoxAnswer(platform::win::IDYES);
    Click(dialog.exitButton);
  }

  bool Finished(const Ctavek_BTDownloadDlg& dialog) const {
    return dialog.statusStatic.GetWindowText() == u"下载完成";
  }

  fs::path Folder() const { return root / "home" / "Drowmere"; }
  fs::path Downloaded() const { return Folder() / "Drowmere-Setup.bin"; }
  std::size_t RequestsFor(std::string_view path) const {
    std::size_t count = 0;
    for (const auto& request : servers->Http().Requests()) count += request.path == path;
    return count;
  }

  int argc = 0;
  Application application{argc, nullptr};
  platform::win::ScriptedShell shell;
  std::unique_ptr<DemoGameServers> servers;
  fs::path root;
};

TEST_F(EndToEndTest, DownloadsTheGameThroughTheWindow) {
  StartServers(0);
  bool sawDownloading = false;
  RunProgram([&](Ctavek_BTDownloadDlg& dialog) {
    EXPECT_TRUE(dialog.downloadNowButton.IsWindowVisible());
    EXPECT_FALSE(dialog.startButton.IsWindowVisible());
    StartDownload(dialog);
    EXPECT_TRUE(PumpUntil([&] {
      sawDownloading = sawDownloading || dialog.statusStatic.GetWindowText() == u"正在下载...";
      return Finished(dialog);
    }));
    EXPECT_EQ(dialog.progressBar.GetPos(), 1000);
    EXPECT_TRUE(dialog.installButton.IsWindowEnabled());
    EXPECT_FALSE(dialog.pauseButton.IsWindowEnabled());
    EXPECT_FALSE(dialog.downloading.load());
    EXPECT_EQ(dialog.remainingLabelStatic.GetWindowText(), u"剩余时间：");
    // The worker ends once the engine has written its fast-resume data.
    EXPECT_TRUE(PumpUntil([] { return Application::RunningWorkers() == 0; }));
    Exit(dialog);
  });
  EXPECT_TRUE(sawDownloading);
  EXPECT_TRUE(SameFileContents(servers->Swarm().PayloadPath(), Downloaded()));
  EXPECT_EQ(RequestsFor("/download/torrent.xml"), 1u);
  EXPECT_EQ(RequestsFor(DemoGameServers::kMetainfoPath), 1u);
  EXPECT_TRUE(fs::exists(Folder() / "torrent.xml"));
  ASSERT_FALSE(shell.MessageBoxes().empty());
  EXPECT_EQ(shell.MessageBoxes().back().request.text, u"您确定要退出下载器吗？");
}

TEST_F(EndToEndTest, ADownloadStoppedByTheExitQuestionContinuesFromItsResumeFile) {
  StartServers(3 * static_cast<int>(MiB));  // about eight seconds for the whole game
  std::int64_t doneAtStop = 0;
  RunProgram([&](Ctavek_BTDownloadDlg& dialog) {
    StartDownload(dialog);
    EXPECT_TRUE(PumpUntil([&] { return GetDownloadStatus(0).bytesDone >= 6 * MiB; }));
    Exit(dialog);  // the windows stay until the engine has saved its state
    doneAtStop = GetDownloadStatus(0).bytesDone;
  });
  ASSERT_EQ(shell.MessageBoxes().size(), 1u);
  EXPECT_EQ(shell.MessageBoxes()[0].request.text, u"正在下载中，您确定要退出下载吗？");
  ASSERT_TRUE(fs::exists(Folder() / "Drowmere-Setup.bin.resume"));
  ASSERT_FALSE(SameFileContents(servers->Swarm().PayloadPath(), Downloaded()));

  servers->Swarm().SetUploadLimit(0);
  const std::int64_t uploadedBefore = servers->Swarm().BytesUploaded();
  RunProgram([&](Ctavek_BTDownloadDlg& dialog) {
    StartDownload(dialog);
    EXPECT_TRUE(PumpUntil([&] { return Finished(dialog); }));
    EXPECT_TRUE(PumpUntil([] { return Application::RunningWorkers() == 0; }));
    Exit(dialog);
  });
  EXPECT_TRUE(SameFileContents(servers->Swarm().PayloadPath(), Downloaded()));
  // The metainfo file was in the folder: fetched once, by the first run.
  EXPECT_EQ(RequestsFor("/download/torrent.xml"), 1u);
  EXPECT_EQ(RequestsFor(DemoGameServers::kMetainfoPath), 1u);
  const std::int64_t total = servers->Swarm().Options().payloadBytes;
  const std::int64_t secondRun = servers->Swarm().BytesUploaded() - uploadedBefore;
  EXPECT_LT(secondRun, total - doneAtStop + 2 * MiB) << "only the remainder is fetched";
}

TEST_F(EndToEndTest, AFullDiskShowsTheEnginesError) {
  StartServers(0);
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  small.rlim_cur = 4 * MiB;  // room for the lists and the metainfo file, not the game
  setrlimit(RLIMIT_FSIZE, &small);
  RunProgram([&](Ctavek_BTDownloadDlg& dialog) {
    StartDownload(dialog);
    EXPECT_TRUE(PumpUntil([&] { return !shell.MessageBoxes().empty(); }));
    EXPECT_TRUE(dialog.startButton.IsWindowVisible()) << "back on the folder screen";
    EXPECT_FALSE(dialog.downloading.load());
    EXPECT_TRUE(PumpUntil([] { return Application::RunningWorkers() == 0; }));
    Exit(dialog);
  });
  setrlimit(RLIMIT_FSIZE, &old);
  ASSERT_EQ(shell.MessageBoxes().size(), 2u);
  EXPECT_FALSE(shell.MessageBoxes()[0].request.text.empty());
  EXPECT_NE(shell.MessageBoxes()[0].request.text, u"种子文件下载失败");
  EXPECT_EQ(shell.MessageBoxes()[1].request.text, u"您确定要退出下载器吗？");
}

}  // namespace
}  // namespace downloadtest
