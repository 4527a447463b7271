#include "platform/net/HttpDownload.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <string_view>

#include "platform/net/CurlErrorMap.h"
#include "platform/net/InternetError.h"
#include "platform/net/PartFile.h"
#include "platform/text/LastError.h"
#include "platform/text/Utf.h"

namespace platform {

namespace {

using net_detail::PartFile;

constexpr long kMaxRedirects = 10;
constexpr const char* kAllowedSchemes = "http,https";

void InitCurlOnce() {
  static std::once_flag once;
  // Released by the process's end: curl_global_cleanup is not safe while
  // another thread may still be inside a transfer.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlEasyDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
using CurlEasy = std::unique_ptr<CURL, CurlEasyDeleter>;

struct CurlUrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using CurlUrl = std::unique_ptr<CURLU, CurlUrlDeleter>;

// An absolute http or https URL that the URL parser accepts.
bool IsAcceptableUrl(const std::string& url) {
  CurlUrl parsed(curl_url());
  if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return false;
  char* scheme = nullptr;
  if (curl_url_get(parsed.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK) return false;
  const std::string_view name(scheme);
  const bool ok = name == "http" || name == "https";
  curl_free(scheme);
  return ok;
}

// State shared with the write callback during one transfer.
struct Transfer {
  CURL* curl = nullptr;
  PartFile* file = nullptr;
  const std::function<bool(int)>* wantsBody = nullptr;
  bool decided = false;
  bool keepBody = true;
  bool stoppedByChoice = false;

  int Status() const {
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    return static_cast<int>(status);
  }
  void Decide() {
    if (decided) return;
    decided = true;
    keepBody = !*wantsBody || (*wantsBody)(Status());
  }
};

// libcurl hands over only the final response's body (bodies of followed
// redirects are skipped), so the status is final at the first call.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  transfer.Decide();
  if (!transfer.keepBody) {
    transfer.stoppedByChoice = true;
    return 0;  // ends the transfer with CURLE_WRITE_ERROR
  }
  return transfer.file->Write(data, bytes) ? bytes : 0;
}

template <typename Value>
void SetOption(CURL* curl, CURLoption option, Value value) {
  curl_easy_setopt(curl, option, value);
}

void Configure(CURL* curl, const std::string& url, const std::string& userAgent,
               const HttpTimeouts& timeouts, Transfer* transfer) {
  SetOption(curl, CURLOPT_URL, url.c_str());
  SetOption(curl, CURLOPT_USERAGENT, userAgent.c_str());
  SetOption(curl, CURLOPT_PROTOCOLS_STR, kAllowedSchemes);
  SetOption(curl, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedSchemes);
  SetOption(curl, CURLOPT_FOLLOWLOCATION, 1L);
  SetOption(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
  SetOption(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  SetOption(curl, CURLOPT_NOSIGNAL, 1L);  // worker threads: no SIGALRM for resolver time-outs
  SetOption(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeouts.connect.count()));
  SetOption(curl, CURLOPT_LOW_SPEED_LIMIT, timeouts.stallBytesPerSecond);
  SetOption(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(timeouts.stall.count()));
  SetOption(curl, CURLOPT_WRITEFUNCTION, &WriteBody);
  SetOption(curl, CURLOPT_WRITEDATA, transfer);
  // The proxy comes from the environment (libcurl's default), and nothing is
  // cached: libcurl keeps no cache and sends no conditional headers.
}

HttpDownloadResult Finish(CURLcode code, Transfer& transfer, PartFile& file) {
  HttpDownloadResult result;
  result.status = transfer.Status();
  if (code == CURLE_WRITE_ERROR) {
    // Either the caller declined the body or the local file failed.
    result.error = transfer.stoppedByChoice ? 0 : file.Error();
    if (result.error == 0 && !transfer.stoppedByChoice) result.error = internet_error::kInternalError;
    return result;
  }
  if (code != CURLE_OK) {
    long redirects = 0;
    curl_easy_getinfo(transfer.curl, CURLINFO_REDIRECT_COUNT, &redirects);
    result.error = net_detail::InternetErrorFromCurl(code, redirects > 0);
    return result;
  }
  transfer.Decide();  // an empty body never reached the write callback
  if (!transfer.keepBody) return result;
  result.error = file.Commit();
  result.saved = result.error == 0;
  return result;
}

HttpDownloadResult Download(const HttpDownloadRequest& request) {
  InitCurlOnce();
  const std::string url = Utf16ToUtf8(request.url);
  if (!IsAcceptableUrl(url)) return {.error = internet_error::kInvalidUrl};
  PartFile file(Utf16ToUtf8(request.localPath));
  if (file.Error() != 0) return {.error = file.Error()};

  CurlEasy curl(curl_easy_init());
  if (!curl) return {.error = internet_error::kInternalError};
  Transfer transfer{.curl = curl.get(), .file = &file, .wantsBody = &request.wantsBody};
  const std::string userAgent = Utf16ToUtf8(request.userAgent);
  Configure(curl.get(), url, userAgent, request.timeouts, &transfer);
  const CURLcode code = curl_easy_perform(curl.get());
  return Finish(code, transfer, file);
}

}  // namespace

HttpDownloadResult DownloadToFile(const HttpDownloadRequest& request) {
  HttpDownloadResult result = Download(request);
  if (result.error != 0) SetLastError(result.error);
  return result;
}

}  // namespace platform
