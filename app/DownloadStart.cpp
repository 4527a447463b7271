// The download start: the folder check behind "开始下载", the worker thread,
// the game-list and metainfo fetches, and the messages for failed fetches.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

#include "app/Ctavek_BTDownloadDlg.h"
#include "app/ServerUrls.h"
#include "app/StatusTrace.h"
#include "engine/DownloadEngine.h"
#include "platform/net/HttpDownload.h"
#include "platform/net/InternetError.h"
#include "platform/text/LastError.h"
#include "platform/text/Utf.h"
#include "platform/win/Application.h"
#include "platform/win/Shell.h"
#include "xml/CXmlDocument.h"

namespace {

namespace fs = std::filesystem;
using platform::win::Application;

constexpr std::u16string_view kFolderMessage = u"路径创建失败或错误的路径，请重新输入！";
constexpr std::u16string_view kGameTitle = u"Drowmere";
constexpr std::u16string_view kGameListFileName = u"torrent.xml";

// The result of a fetch that found no usable entry, or whose metainfo answer
// was not the file (an error status).
constexpr int kNoUsableEntry = -1;

fs::path FsPath(std::u16string_view path) { return fs::path(platform::Utf16ToUtf8(path)); }

// The texts of failed fetches, by the fetch's result.
struct FailureText {
  int result;
  std::u16string_view text;
};
constexpr FailureText kFailureTexts[] = {
    {kNoUsableEntry, u"种子文件下载失败"},
    {static_cast<int>(platform::internet_error::kTimeout), u"网络连接请求超时，下载失败"},
    {static_cast<int>(platform::internet_error::kInvalidUrl), u"网络地址非法,下载失败"},
    {static_cast<int>(platform::internet_error::kCannotConnect), u"下载服务器连接失败"},
    {static_cast<int>(platform::internet_error::kConnectionAborted), u"网络连接被中断"},
};
constexpr std::u16string_view kOtherInternetFailure = u"下载失败,请检查网络连接是否正常";

std::u16string FetchFailureText(int result) {
  for (const FailureText& entry : kFailureTexts)
    if (entry.result == result) return std::u16string(entry.text);
  const auto code = static_cast<std::uint32_t>(result);
  if (platform::internet_error::IsInternetError(code)) return std::u16string(kOtherInternetFailure);
  std::u16string text = platform::SystemMessage(code);
  // A code the system has no text for still tells the user what happened.
  if (text.empty()) text = u"下载失败，错误代码 " + platform::Utf8ToUtf16(std::to_string(code));
  return text;
}

// A message box of the application, as the framework's own boxes are: the
// application's name as caption, the exclamation icon, modal to the main
// window. Any thread.
void ShowApplicationMessage(platform::win::Window* owner, std::u16string_view text) {
  TraceMessageBox(text);
  const Application* application = Application::Instance();
  platform::win::ShowMessageBox(owner, {std::u16string(text), application ? application->AppName() : u"",
                                        platform::win::MessageBoxButtons::Ok,
                                        platform::win::MessageBoxIcon::Exclamation});
}

// GETs url into localPath with the download's user agent. With
// onlySuccessfulBody, an answer that is not 2xx leaves localPath untouched
// and counts as no usable entry. 0 on success, else the error code.
int Transfer(std::u16string_view url, const std::u16string& localPath, bool onlySuccessfulBody) {
  platform::HttpDownloadRequest request;
  request.url = url;
  request.localPath = localPath;
  request.userAgent = app::kGameListUserAgent;
  if (onlySuccessfulBody) request.wantsBody = [](int status) { return status >= 200 && status < 300; };
  const platform::HttpDownloadResult result = platform::DownloadToFile(request);
  if (result.error != 0) return static_cast<int>(result.error);
  return result.saved ? 0 : kNoUsableEntry;
}

// An absolute http or https URL with a host, short enough for the
// dialog's URL buffer.
bool IsFetchableUrl(std::u16string_view url) {
  if (url.size() >= Ctavek_BTDownloadDlg::kMaxPathUnits) return false;
  for (const std::u16string_view scheme : {u"http://", u"https://"}) {
    if (url.size() <= scheme.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
      char16_t c = url[i];
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
      same = same && c == scheme[i];
    }
    if (same && url[scheme.size()] != u'/') return true;
  }
  return false;
}

}  // namespace

bool Ctavek_BTDownloadDlg::IsExistingDirectory(const char16_t* path) {
  std::error_code error;
  return path != nullptr && *path != 0 && fs::is_directory(FsPath(path), error);
}

bool Ctavek_BTDownloadDlg::CreateSingleDirectory(const char16_t* path) {
  std::error_code error;
  // create_directory makes one level only: a missing parent fails.
  return path != nullptr && *path != 0 && fs::create_directory(FsPath(path), error) && !error;
}

void Ctavek_BTDownloadDlg::OnStartDownload() {
  const std::u16string typed = folderEdit.GetWindowText();
  // The metainfo file's path must fit the dialog's path buffer: a longer
  // folder is refused rather than cut.
  const bool fits = typed.size() + 1 + torrentFileName.size() < kMaxPathUnits;
  if (!fits || (!IsExistingDirectory(typed.c_str()) && !CreateSingleDirectory(typed.c_str()))) {
    ShowApplicationMessage(this, kFolderMessage);
    return;
  }
  folder = typed;
  ShowProgressScreen();
  if (workerStarter) {
    workerStarter(*this);
    return;
  }
  // Registered before the thread exists, so that the program's end never
  // misses a worker that has not run yet.
  auto scope = std::make_unique<Application::WorkerScope>();
  std::thread([this, scope = std::move(scope)] { DownloadThreadProc(this); }).detach();
}

void Ctavek_BTDownloadDlg::DownloadWorker() {
  torrentPath = folder + u"/" + torrentFileName;
  std::error_code error;
  if (!fs::exists(FsPath(torrentPath), error)) {
    const int result = FetchGameList(folder.c_str());
    if (result != 0) {
      ShowApplicationMessage(this, FetchFailureText(result));
      Application::CallOnUiThread([this] { ShowFolderScreen(); });
      return;
    }
  }
  downloading = true;
  const bool uiAlive = Application::CallOnUiThread([this] {
    pauseButton.EnableWindow(true);
    SetTextAndRepaint(statusStatic, u"正在下载...");
    SetTextAndRepaint(remainingLabelStatic, u"剩余时间：");
    TraceStatusTexts(*this);
  });
  if (!uiAlive) {
    downloading = false;  // the window is gone: nobody would see the download
    return;
  }
  if (RunDownloadSession(torrentPath, folder, 0)) return;
  // The engine could not add the torrent. A metainfo file it cannot read is
  // the program's own broken copy, which would otherwise be used again at
  // every start: without it the next start fetches the file anew.
  if (IsUnusableTorrentFile(torrentPath)) fs::remove(FsPath(torrentPath), error);
  Application::CallOnUiThread([this] { EndUnaddedDownload(); });
}

void Ctavek_BTDownloadDlg::EndUnaddedDownload() {
  // Nothing else will clear the flag, and the exit question would wait for
  // the engine for ever.
  if (EndDownload()) return;
  ShowApplicationMessage(this, FetchFailureText(kNoUsableEntry));
  ShowFolderScreen();
}

int Ctavek_BTDownloadDlg::FetchGameList(const char16_t* folderPath) {
  const std::u16string listPath = std::u16string(folderPath) + u"/" + std::u16string(kGameListFileName);
  // The game list is fetched anew at every start, so whatever body the
  // server sends is saved; an error page simply holds no entry.
  if (const int error = Transfer(app::kGameListUrl, listPath, false); error != 0) return error;

  CXmlDocument document;
  document.LoadFile(listPath.c_str());  // a file that was not read holds no elements
  document.SetPosition(document.GetParentIndex(), 0, 0);
  if (!document.FindChildElement(u"game")) return kNoUsableEntry;
  document.EnterElement();
  for (;;) {
    if (!document.FindChildElement(u"list")) return kNoUsableEntry;
    document.EnterElement();
    if (document.GetAttribute(u"gametype") == kGameTitle) break;
    document.LeaveElement();
  }
  torrentUrl = document.GetAttribute(u"url");
  return FetchTorrentFile(folderPath);
}

int Ctavek_BTDownloadDlg::FetchTorrentFile(const char16_t* folderPath) {
  // Only an absolute http or https URL is fetched: the game list comes from
  // the network and must not make the program open anything else.
  if (!IsFetchableUrl(torrentUrl)) return kNoUsableEntry;
  // An existing metainfo file is never fetched again, so only a complete,
  // successful answer may become one.
  return Transfer(torrentUrl, std::u16string(folderPath) + u"/" + torrentFileName, true);
}
