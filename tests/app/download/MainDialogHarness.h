#pragma once
// The main dialog on Qt's offscreen platform for the download tests: the
// window layer's application, a scripted shell, a temporary folder, and
// helpers that pump the UI thread while a worker runs.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/Ctavek_BTDownloadDlg.h"
#include "platform/text/Utf.h"
#include "platform/win/Application.h"
#include "platform/win/ScriptedShell.h"
#include "tests/support/qt/EventPump.h"

namespace downloadtest {

namespace fs = std::filesystem;

inline std::u16string U16(const fs::path& path) { return platform::Utf8ToUtf16(path.string()); }

inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The bound on a wait for real work off the UI thread: HTTP fetches from the
// test servers, a download from the local swarm, the engine saving its state.
// A loaded CI machine can be ten times slower than a quiet one, so it is
// generous; a wait ends the moment its condition holds, so the bound is no
// measure of speed, only what ends a wait that a broken build never ends.
inline constexpr std::chrono::milliseconds kTransferBound = std::chrono::minutes(3);

// Runs the UI thread's events until done() holds or bound has passed. The
// download tests wait on real I/O, so every wait names its bound (there is
// no default, unlike the event pump's for pure UI events).
inline bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds bound) {
  return testsupport::PumpUntil(done, bound);
}

class MainDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "main-dialog-XXXXXX").string();
    root = mkdtemp(pattern.data());
    platform::win::SetShell(&shell);
    dialog = std::make_unique<Ctavek_BTDownloadDlg>(nullptr);
    dialog->adListUrl.clear();  // no advertisement fetch
    application.SetMainWindow(dialog.get());
    ASSERT_TRUE(dialog->Create(nullptr));
    dialog->ShowWindow(platform::win::ShowCommand::Show);
    dialog->OnDownloadNow();  // the folder screen
  }
  void TearDown() override {
    application.SetMainWindow(nullptr);
    dialog.reset();
    platform::win::SetShell(nullptr);
    fs::remove_all(root);
  }

  // Presses "开始下载" with folder typed in the edit; the worker, when one
  // starts, runs on a thread of the test while the UI thread is pumped
  // until it ends. True when a worker ran.
  bool StartAndWait(const fs::path& folder) {
    std::atomic<bool> finished{false};
    std::thread worker;
    dialog->workerStarter = [&](Ctavek_BTDownloadDlg& d) {
      worker = std::thread([&] {
        d.DownloadWorker();
        finished = true;
      });
    };
    dialog->folderEdit.SetWindowText(U16(folder));
    dialog->OnCommand(Ctavek_BTDownloadDlg::kStartId, platform::win::BN_CLICKED);
    if (!worker.joinable()) return false;
    EXPECT_TRUE(PumpUntil([&] { return finished.load(); }, kTransferBound));
    worker.join();
    return true;
  }

  bool OnFolderScreen() const {
    return dialog->startButton.IsWindowVisible() && dialog->folderEdit.IsWindowVisible() &&
           !dialog->progressBar.IsWindowVisible() && dialog->captionStatic.GetWindowText() == u"请选择保存目录";
  }
  bool OnProgressScreen() const {
    return dialog->pauseButton.IsWindowVisible() && dialog->progressBar.IsWindowVisible() &&
           !dialog->startButton.IsWindowVisible() && dialog->captionStatic.GetWindowText() == u"下载状态";
  }
  // Texts of the message boxes shown so far.
  std::vector<std::u16string> MessageTexts() const {
    std::vector<std::u16string> texts;
    for (const auto& call : shell.MessageBoxes()) texts.push_back(call.request.text);
    return texts;
  }

  int argc = 0;
  platform::win::Application application{argc, nullptr};
  platform::win::ScriptedShell shell;
  std::unique_ptr<Ctavek_BTDownloadDlg> dialog;
  fs::path root;
};

}  // namespace downloadtest
