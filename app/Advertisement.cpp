// The advertisement at the bottom of the main dialog: the list is fetched
// off the UI thread into a private temporary folder, read, and removed; the
// entry reaches the dialog as a message to the main window.
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/Ctavek_BTDownloadDlg.h"
#include "app/ServerUrls.h"
#include "platform/net/HttpDownload.h"
#include "platform/text/Utf.h"
#include "platform/win/Application.h"
#include "xml/CXmlDocument.h"

// The payload of WM_AD_LIST_READ.
struct Ctavek_BTDownloadDlg::AdFetch {
  std::uint64_t serial = 0;  // the dialog that asked
  bool read = false;         // FetchAdList's result
  std::u16string text;
  std::u16string url;
};

namespace {

struct AdEntry {
  std::u16string text;
  std::u16string url;
};

// A folder of its own under the temporary folder, removed with everything
// in it when the object goes.
class PrivateTempFolder {
 public:
  PrivateTempFolder() {
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / "drowmere-ad-XXXXXX").string();
    if (error) return;
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~PrivateTempFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  PrivateTempFolder(const PrivateTempFolder&) = delete;
  PrivateTempFolder& operator=(const PrivateTempFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The first ad's first list entry of the file; nullopt when it has none.
std::optional<AdEntry> ReadAdEntry(const std::u16string& path) {
  CXmlDocument document;
  document.LoadFile(path.c_str());  // a file that was not read holds no elements
  document.SetPosition(document.GetParentIndex(), 0, 0);
  if (!document.FindChildElement(u"ad") || !document.EnterElement()) return std::nullopt;
  if (!document.FindChildElement(u"list") || !document.EnterElement()) return std::nullopt;
  return AdEntry{document.GetAttribute(u"text"), document.GetAttribute(u"url")};
}

std::optional<AdEntry> FetchAdEntry(const std::u16string& url, const platform::HttpTimeouts& timeouts) {
  if (url.empty()) return std::nullopt;
  const PrivateTempFolder folder;
  if (folder.Path().empty()) return std::nullopt;
  const std::u16string localPath = platform::Utf8ToUtf16((folder.Path() / "add.xml").string());
  platform::HttpDownloadRequest request{url, localPath, app::kAdListUserAgent, timeouts, {}};
  // No status, or 404: no advertisement, and nothing is saved.
  request.wantsBody = [](int status) { return status != 0 && status != 404; };
  const platform::HttpDownloadResult result = platform::DownloadToFile(request);
  if (result.error != 0 || !result.saved) return std::nullopt;
  return ReadAdEntry(localPath);
}

}  // namespace

bool Ctavek_BTDownloadDlg::FetchAdList(const char16_t* url) {
  if (url == nullptr) return false;
  const std::optional<AdEntry> entry = FetchAdEntry(url, adTimeouts);
  if (!entry) return false;
  adText = entry->text;
  adUrl = entry->url;
  return true;
}

void Ctavek_BTDownloadDlg::StartAdFetch() {
  // Until the list has been read there is nothing to show.
  adTextStatic.ShowWindow(platform::win::ShowCommand::Hide);
  adLink.ShowWindow(platform::win::ShowCommand::Hide);
  if (adListUrl.empty()) return;
  // Counted from now, so that the program's end never misses it.
  auto running = std::make_shared<platform::win::Application::WorkerScope>();
  std::thread([url = adListUrl, timeouts = adTimeouts, id = serial, running = std::move(running)]() mutable {
    AdFetch fetch{id, false, {}, {}};
    if (const std::optional<AdEntry> entry = FetchAdEntry(url, timeouts)) {
      fetch = AdFetch{id, true, entry->text, entry->url};
    }
    // Dropped when the main window is gone.
    platform::PostToMainWindow({WM_AD_LIST_READ, fetch});
    running.reset();
  }).detach();
}

void Ctavek_BTDownloadDlg::OnAdListMessage(const platform::PostedMessage& message) {
  const auto* fetch = std::any_cast<AdFetch>(&message.payload);
  if (fetch == nullptr || fetch->serial != serial || !fetch->read) return;
  adText = fetch->text;
  // A link the hyperlink would refuse to open is no link.
  adUrl = CMyHyperLink::IsOpenableUrl(fetch->url) ? fetch->url : std::u16string();
  adTextStatic.SetWindowText(adText);
  adLink.SetWindowText(adUrl);
  adTextStatic.ShowWindow(platform::win::ShowCommand::Show);
  adLink.ShowWindow(platform::win::ShowCommand::Show);
  adLink.SetTargetUrl(adUrl);
  PlaceAdLink();
}

void Ctavek_BTDownloadDlg::PlaceAdLink() {
  if (adUrl.empty() || adText.empty()) {
    adTextStatic.ShowWindow(platform::win::ShowCommand::Hide);
    adLink.ShowWindow(platform::win::ShowCommand::Hide);
    return;
  }
  const platform::win::FontSpec font = GetFont();
  adTextStatic.SetWindowSize(MeasureText(adText, font));
  const platform::win::Rect textRect = ScreenToClient(adTextStatic.GetWindowRect());
  const platform::win::Size linkSize = MeasureText(adUrl, font);
  adLink.MoveWindow({textRect.x + textRect.width, textRect.y, linkSize.width, linkSize.height}, true);
}
