#pragma once
// A canned answer of the test HTTP server, with the ways it can misbehave.
#include <chrono>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

enum class HttpFault {
  None,          // answer in full
  NeverAnswer,   // read the request, then send nothing until the client gives up
  CloseMidBody,  // headers announcing the full body, `cutAfter` body bytes, then close
  Reset,         // read the request, then reset the connection without a word
  Slow,          // the headers, then the body in `slowChunk`-byte pieces, `slowPause` apart
};

struct HttpResponse {
  int status = 200;
  std::string body;
  // Extra headers; Content-Length and Connection: close are always sent.
  std::vector<std::pair<std::string, std::string>> headers;
  HttpFault fault = HttpFault::None;
  std::size_t cutAfter = 0;
  std::size_t slowChunk = 1;
  std::chrono::milliseconds slowPause{100};

  // A redirect (301, 302, 303, 307 or 308) to `location`.
  static HttpResponse Redirect(int status, std::string location) {
    HttpResponse response;
    response.status = status;
    response.headers.emplace_back("Location", std::move(location));
    return response;
  }
};

}  // namespace testsupport
