// The whole program against a local demo of the game's servers: its windows
// (offscreen), the game list and metainfo file through the local proxy for
// the program's hosts, and a tracker and a seeder on 127.0.0.1. The user's
// presses are mouse presses on the buttons. Runs in a private network
// namespace.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <cstdlib>

#include "DemoGameServers.h"
#include "MainDialogHarness.h"
#include "app/Ctavek_BTDownloadApp.h"
#include "app/ProgramTemplates.h"
#include "engine/DownloadEngine.h"
#include "tests/support/fs/FileSizeLimit.h"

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
    // TCP only, as the engine dials: a uTP connection that the seeder gave
    // up on can stay open on the engine's side, which then takes no other
    // connection from 127.0.0.1 until its own time-out, minutes later.
    options.tcpOnly = true;
    servers = std::make_unique<DemoGameServers>(root / "servers", options);
    setenv("http_proxy", servers->ProxyUrl().c_str(), 1);
  }

  // Runs the program's windows as the application object does, with script
  // run inside their modal loop; returns once the windows have closed and
  // every worker has ended. The script ends with the exit (or stops on a
  // fatal failure): the windows then end at once, or once the engine has
  // saved its state, else the test fails and closes them.
  void RunProgram(const std::function<void(Ctavek_BTDownloadDlg&)>& script) {
    ResetEngineForTesting();
    {
      ProgramBackgroundDialog background(Ctavek_BTDownloadApp::kBackgroundTemplate, nullptr, 0, 0);
      background.SetCaption(std::u16string(Ctavek_BTDownloadApp::kTitle));
      application.SetMainWindow(&background.child);
      QTimer::singleShot(0, [&] {
        Ctavek_BTDownloadDlg& dialog = background.child;
        script(dialog);
        if (dialog.IsEnded()) return;
        if (HasFatalFailure() || !PumpUntil([&] { return dialog.IsEnded(); }, kTransferBound)) {
          ADD_FAILURE() << "the windows stay after the script";
          dialog.CloseDialog();
        }
      });
      background.DoModal();
      application.SetMainWindow(nullptr);
      EXPECT_TRUE(PumpUntil([] { return Application::RunningWorkers() == 0; }, kTransferBound));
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
    }, kTransferBound));
    EXPECT_EQ(dialog.progressBar.GetPos(), 1000);
    EXPECT_TRUE(dialog.installButton.IsWindowEnabled());
    EXPECT_FALSE(dialog.pauseButton.IsWindowEnabled());
    EXPECT_FALSE(dialog.downloading.load());
    EXPECT_EQ(dialog.remainingLabelStatic.GetWindowText(), u"剩余时间：");
    // The worker ends once the engine has written its fast-resume data.
    EXPECT_TRUE(PumpUntil([] { return Application::RunningWorkers() == 0; }, kTransferBound));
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
    EXPECT_TRUE(PumpUntil([&] { return GetDownloadStatus(0).bytesDone >= 6 * MiB; }, kTransferBound));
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
    EXPECT_TRUE(PumpUntil([&] { return Finished(dialog); }, kTransferBound));
    EXPECT_TRUE(PumpUntil([] { return Application::RunningWorkers() == 0; }, kTransferBound));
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
  // Room for the lists and the metainfo file, not for the game.
  testsupport::FileSizeLimit full(4 * MiB);
  RunProgram([&](Ctavek_BTDownloadDlg& dialog) {
    StartDownload(dialog);
    EXPECT_TRUE(PumpUntil([&] { return !shell.MessageBoxes().empty(); }, kTransferBound));
    EXPECT_TRUE(dialog.startButton.IsWindowVisible()) << "back on the folder screen";
    EXPECT_FALSE(dialog.downloading.load());
    EXPECT_TRUE(PumpUntil([] { return Application::RunningWorkers() == 0; }, kTransferBound));
    Exit(dialog);
  });
  full.Lift();
  ASSERT_EQ(shell.MessageBoxes().size(), 2u);
  EXPECT_FALSE(shell.MessageBoxes()[0].request.text.empty());
  EXPECT_NE(shell.MessageBoxes()[0].request.text, u"种子文件下载失败");
  EXPECT_EQ(shell.MessageBoxes()[1].request.text, u"您确定要退出下载器吗？");
}

// The metainfo host answers 200 with a body cut short, and a length header
// that matches it, so the transfer cannot tell. The engine cannot read the
// file: the user is told and the program's copy is dropped, so that the next
// start, with the server mended, fetches it again and downloads the game.
TEST_F(EndToEndTest, AMetainfoFileTheEngineCannotReadIsFetchedAgainAtTheNextStart) {
  StartServers(0);
  const std::string metainfo = ReadFile(servers->Swarm().TorrentPath());
  testsupport::HttpResponse answer;
  answer.body = metainfo.substr(0, metainfo.size() / 2);
  servers->Http().Serve(std::string(DemoGameServers::kMetainfoPath), answer);
  RunProgram([&](Ctavek_BTDownloadDlg& dialog) {
    StartDownload(dialog);
    EXPECT_TRUE(PumpUntil([&] { return !shell.MessageBoxes().empty(); }, kTransferBound));
    EXPECT_TRUE(PumpUntil([] { return Application::RunningWorkers() == 0; }, kTransferBound));
    EXPECT_EQ(shell.MessageBoxes()[0].request.text, u"种子文件下载失败");
    EXPECT_TRUE(dialog.startButton.IsWindowVisible()) << "back on the folder screen";
    EXPECT_FALSE(fs::exists(Folder() / "tavek.torrent"));

    answer.body = metainfo;
    servers->Http().Serve(std::string(DemoGameServers::kMetainfoPath), answer);
    Click(dialog.startButton);
    EXPECT_TRUE(PumpUntil([&] { return Finished(dialog); }, kTransferBound));
    EXPECT_TRUE(PumpUntil([] { return Application::RunningWorkers() == 0; }, kTransferBound));
    Exit(dialog);
  });
  EXPECT_TRUE(SameFileContents(servers->Swarm().PayloadPath(), Downloaded()));
  EXPECT_TRUE(ReadFile(Folder() / "tavek.torrent") == metainfo) << "kept: it is read at every later start";
  EXPECT_EQ(RequestsFor(DemoGameServers::kMetainfoPath), 2u);
  EXPECT_EQ(shell.MessageBoxes().size(), 2u);  // the failure and the exit question
}

// The exit question during a download is answered after the download went
// on, finished or failed behind it. Yes ends the program whatever became of
// the download, and a stop is asked only of one that still runs; No leaves
// the program running with no stop pending, so that what comes next (the
// download's own end, a later "开始下载") goes on as usual.
TEST_F(EndToEndTest, TheExitQuestionActsOnTheDownloadAsItIsWhenAnswered) {
  enum class Behind { Nothing, Finish, Fail };
  struct Case {
    const char* name;
    Behind behind;
    int answer;
  } cases[] = {
      {"still downloading, yes", Behind::Nothing, platform::win::IDYES},
      {"still downloading, no", Behind::Nothing, platform::win::IDNO},
      {"finished behind the question, yes", Behind::Finish, platform::win::IDYES},
      {"finished behind the question, no", Behind::Finish, platform::win::IDNO},
      {"failed behind the question, yes", Behind::Fail, platform::win::IDYES},
      {"failed behind the question, no", Behind::Fail, platform::win::IDNO},
  };
  StartServers(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(Folder());
    const bool yes = c.answer == platform::win::IDYES;
    // Slow enough to be under way at every answer, unless it has to fail.
    servers->Swarm().SetUploadLimit(c.behind == Behind::Fail ? 0 : 2 * static_cast<int>(MiB));
    testsupport::FileSizeLimit disk(c.behind == Behind::Fail ? 4 * MiB : 0);
    const std::size_t boxesBefore = shell.MessageBoxes().size();
    RunProgram([&](Ctavek_BTDownloadDlg& dialog) {
      StartDownload(dialog);
      ASSERT_TRUE(PumpUntil([&] { return dialog.downloading.load(); }, kTransferBound));
      shell.QueueMessageBoxAnswer(c.answer, [&] {
        if (c.behind == Behind::Finish) {
          servers->Swarm().SetUploadLimit(0);
          EXPECT_TRUE(PumpUntil([&] { return Finished(dialog); }, kTransferBound));
        } else if (c.behind == Behind::Fail) {
          // The engine's error opens its own box over the question.
          EXPECT_TRUE(PumpUntil([&] { return shell.MessageBoxes().size() == boxesBefore + 2; }, kTransferBound));
          EXPECT_TRUE(dialog.startButton.IsWindowVisible()) << "back on the folder screen";
        }
      });
      Click(dialog.exitButton);
      ASSERT_EQ(shell.MessageBoxes().size(), boxesBefore + (c.behind == Behind::Fail ? 2 : 1));
      EXPECT_EQ(shell.MessageBoxes()[boxesBefore].request.text, u"正在下载中，您确定要退出下载吗？");
      EXPECT_EQ(g_stopDownload.load(), yes && c.behind == Behind::Nothing);
      if (yes) {
        // At once when the download has ended; else once the engine has
        // saved its state and reported the abort, which RunProgram waits for.
        EXPECT_EQ(dialog.IsEnded(), c.behind != Behind::Nothing);
        return;
      }
      EXPECT_FALSE(dialog.IsEnded());
      if (c.behind == Behind::Fail) {
        // A later start downloads the game.
        disk.Lift();
        Click(dialog.startButton);
      } else {
        servers->Swarm().SetUploadLimit(0);
      }
      EXPECT_TRUE(PumpUntil([&] { return Finished(dialog); }, kTransferBound));
      EXPECT_TRUE(PumpUntil([] { return Application::RunningWorkers() == 0; }, kTransferBound));
      EXPECT_FALSE(dialog.IsEnded()) << "nothing is left to end the program by itself";
      EXPECT_FALSE(g_stopDownload.load());
      Exit(dialog);
      EXPECT_EQ(shell.MessageBoxes().back().request.text, u"您确定要退出下载器吗？");
    });
    if (yes && c.behind == Behind::Nothing) {
      EXPECT_FALSE(SameFileContents(servers->Swarm().PayloadPath(), Downloaded())) << "stopped half way";
    } else if (!yes) {
      EXPECT_TRUE(SameFileContents(servers->Swarm().PayloadPath(), Downloaded()));
    }
  }
}

}  // namespace
}  // namespace downloadtest
