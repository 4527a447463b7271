// The main dialog's buttons, the exit question and the engine's end
// messages.
#include <string>

#include "app/Ctavek_BTDownloadDlg.h"
#include "engine/DownloadEngine.h"
#include "platform/text/Utf.h"
#include "platform/win/Shell.h"

using platform::win::MessageBoxButtons;
using platform::win::MessageBoxIcon;
using platform::win::MessageBoxRequest;

namespace {

constexpr char16_t kPng[] = u"PNG";
constexpr char16_t kCaption[] = u"下载器";

bool AskYes(platform::win::Window* owner, std::u16string text) {
  const MessageBoxRequest request{std::move(text), kCaption, MessageBoxButtons::YesNo, MessageBoxIcon::None};
  return platform::win::ShowMessageBox(owner, request) == platform::win::IDYES;
}

}  // namespace

void Ctavek_BTDownloadDlg::OnDownloadNow() { ShowFolderScreen(); }

void Ctavek_BTDownloadDlg::OnBrowse() {
  const std::optional<std::u16string> picked =
      platform::win::CurrentShell().BrowseForFolder(this, u"存放路径选择：");
  // Cancelled, or an item outside the file system: the edit keeps its text.
  if (!picked || picked->empty()) return;
  // Whole, even when too long: the start refuses a folder that does not fit
  // instead of using a cut one, which names another folder.
  folderEdit.SetWindowText(*picked);
  RepaintUnder(folderEdit);
}

void Ctavek_BTDownloadDlg::OnPauseResume() {
  paused = !paused;
  if (paused) {
    pauseButton.LoadImages(kPausedPauseFace, kPng);
    RepaintUnder(pauseButton);
    SetTextAndRepaint(statusStatic, u"下载暂停...");
    SetTextAndRepaint(speedStatic, u"0KB/s");
    SetTextAndRepaint(remainingStatic, u"未知");
  } else {
    pauseButton.LoadImages(kRunningPauseFace, kPng);
    RepaintUnder(pauseButton);
    SetTextAndRepaint(statusStatic, u"正在下载...");
  }
  // Before the engine has the task the toggle finds nothing; the press is
  // owed to the task and applied when its first status arrives.
  if (!pauseToggle(0)) pauseOwed = !pauseOwed;
}

void Ctavek_BTDownloadDlg::ApplyOwedPause() {
  if (pauseOwed && pauseToggle(0)) pauseOwed = false;
}

bool Ctavek_BTDownloadDlg::CanClose(unsigned) {
  if (!downloading.load()) return AskYes(this, u"您确定要退出下载器吗？");
  if (!AskYes(this, u"正在下载中，您确定要退出下载吗？")) return false;
  // The question waited for the user: a download that finished or failed
  // meanwhile has nothing left to stop.
  if (!downloading.load()) return true;
  // The windows stay until the engine has saved its state; however the
  // download then ends (the abort, or a finish or failure that came before
  // the engine saw the request), the program ends with it.
  exitRequested = true;
  RequestDownloadStop();
  return false;
}

void Ctavek_BTDownloadDlg::OnExitButton() {
  if (CanClose(platform::win::VK_ESCAPE)) CloseDialog();
}

int Ctavek_BTDownloadDlg::OnDownloadAborted() {
  CloseDialog();
  return 0;
}

bool Ctavek_BTDownloadDlg::EndDownload() {
  downloading = false;
  // The user asked to leave while the engine ran: nothing is left to wait
  // for, whichever way the download ended.
  if (exitRequested) CloseDialog();
  return exitRequested;
}

void Ctavek_BTDownloadDlg::OnDownloadError(const std::u16string& text) {
  if (EndDownload()) return;
  const MessageBoxRequest request{text, kCaption, MessageBoxButtons::Ok, MessageBoxIcon::None};
  platform::win::ShowMessageBox(this, request);
  ShowFolderScreen();
}

void Ctavek_BTDownloadDlg::OnMinimizeButton() {
  if (platform::win::Window* owner = GetParent()) owner->SendSysCommand(platform::win::SysCommand::Minimize);
}

void Ctavek_BTDownloadDlg::OnInstall() { LaunchInstaller(); }

void Ctavek_BTDownloadDlg::LaunchInstaller() {
  const std::string name = g_torrentName.Get();
  if (name.empty()) return;
  // The folder the download went to, not what the edit shows now.
  const std::u16string directory = folder;
  const std::u16string file = directory + u"/" + platform::Utf8ToUtf16(name);
  if (!platform::win::CurrentShell().OpenFile(file, directory)) {
    const MessageBoxRequest request{u"无法启动安装程序：" + file, kCaption, MessageBoxButtons::Ok,
                                    MessageBoxIcon::Exclamation};
    platform::win::ShowMessageBox(this, request);
    return;
  }
  CloseDialog();
}

void Ctavek_BTDownloadDlg::OnPathChanged() { RepaintUnder(folderEdit); }
