#include "platform/net/CurlErrorMap.h"

#include <curl/curl.h>

#include "platform/net/InternetError.h"

namespace platform::net_detail {

namespace ie = internet_error;

std::uint32_t InternetErrorFromCurl(int curlCode, bool redirected) {
  constexpr std::uint32_t kNotEnoughMemory = 8;  // a system error, not a transport one
  switch (static_cast<CURLcode>(curlCode)) {
    case CURLE_OPERATION_TIMEDOUT: return ie::kTimeout;
    // The URL itself is checked before the transfer, so a bad or foreign URL
    // met here came from a redirect; a refused protocol without one is an
    // HTTP/0.9 answer.
    case CURLE_URL_MALFORMAT: return redirected ? ie::kRedirectFailed : ie::kInvalidUrl;
    case CURLE_UNSUPPORTED_PROTOCOL:
      return redirected ? ie::kRedirectFailed : ie::kInvalidServerResponse;
    case CURLE_TOO_MANY_REDIRECTS: return ie::kRedirectFailed;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return ie::kNameNotResolved;
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PROXY: return ie::kCannotConnect;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM: return ie::kConnectionAborted;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING: return ie::kInvalidServerResponse;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH: return ie::kCertificateError;
    case CURLE_OUT_OF_MEMORY: return kNotEnoughMemory;
    default: return ie::kInternalError;
  }
}

}  // namespace platform::net_detail
