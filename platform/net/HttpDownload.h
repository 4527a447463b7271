#pragma once
// HTTP GET of one URL into a local file.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/net/HttpTimeouts.h"

namespace platform {

struct HttpDownloadRequest {
  std::u16string url;        // http:// or https://; anything else is refused
  std::u16string localPath;  // file that receives the body; its folder must exist
  std::u16string userAgent;  // sent as the User-Agent header
  HttpTimeouts timeouts{};
  // Decides, once the final status is known, whether the body is saved. Unset
  // saves every body, an error page too. When it answers false the transfer
  // stops after the headers, `localPath` is left as it was and the result
  // still succeeds with `saved` false.
  std::function<bool(int status)> wantsBody{};
};

struct HttpDownloadResult {
  // 0 on success. A transport failure gives a number of
  // platform/net/InternetError.h (12001 to 12156); a local file that cannot
  // be created, written or put in place gives the platform's last-error code
  // (2 not found, 3 path not found, 5 access denied, 112 disk full, ...).
  std::uint32_t error = 0;
  // Status of the final response (after redirects); 0 when none arrived.
  int status = 0;
  // The body now lies at `localPath`.
  bool saved = false;
};

// GETs `request.url` through the proxy of the standard environment
// (http_proxy, https_proxy, no_proxy), without cache and without content
// encoding, following up to 10 redirects to http or https URLs. The body is
// written to a temporary file beside `localPath` and renamed into place only
// when the whole body arrived, so a failed transfer never leaves a partial
// file there; an existing file is replaced on success and kept on failure.
// A body cut off before its announced length is a failure (kConnectionAborted).
// The local file is created before the request is sent: when that fails no
// request is made. Blocks until the transfer ends; safe to call from any
// thread, several at once. A failure also becomes the thread's last error
// (platform/text/LastError.h).
HttpDownloadResult DownloadToFile(const HttpDownloadRequest& request);

}  // namespace platform
