#pragma once
// An HTTP/1.1 server for tests on 127.0.0.1, on a free port. It answers
// requests for a path with the response set for it, and it is also a forward
// proxy: a request with an absolute URL (what a client sends when http_proxy
// points here) is answered from the same table, so one server stands in for
// any number of hosts. Unknown paths get 404. Every connection carries one
// request and is then closed. The server runs on its own threads (one accepts,
// one per connection); all member functions are thread-safe.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/http/HttpRequestRecord.h"
#include "tests/support/http/HttpResponse.h"

namespace testsupport {

class TestHttpServer {
 public:
  // Listens on 127.0.0.1 at a port of the system's choice; throws
  // std::runtime_error when it cannot.
  TestHttpServer();
  // Stops accepting, ends every open connection (a never-answered one too)
  // and joins the threads.
  ~TestHttpServer();
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  std::uint16_t Port() const { return port_; }
  // "http://127.0.0.1:<port>" followed by `path`.
  std::string Url(std::string_view path = "") const;
  // The value for http_proxy: "http://127.0.0.1:<port>".
  std::string ProxyUrl() const { return Url(); }

  // Answers GETs of `path` (path and query, e.g. "/download/torrent.xml") on
  // any host. Replaces an earlier response for the same path.
  void Serve(std::string path, HttpResponse response);
  // The same for one host only (as named in the URL, without port); takes
  // precedence over a response for any host.
  void Serve(std::string host, std::string path, HttpResponse response);

  // Requests whose header block arrived in full, in order of arrival.
  std::size_t RequestCount() const;
  std::vector<HttpRequestRecord> Requests() const;
  // Waits until at least `count` requests arrived; false on time-out.
  bool WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;

 private:
  void AcceptLoop();
  void HandleConnection(int fd);
  HttpResponse ResponseFor(const HttpRequestRecord& request) const;
  void Record(const HttpRequestRecord& request);

  int listenFd_ = -1;
  int stopFd_ = -1;  // eventfd, readable once the server stops
  std::uint16_t port_ = 0;

  mutable std::mutex mutex_;
  mutable std::condition_variable requestArrived_;
  std::map<std::pair<std::string, std::string>, HttpResponse> responses_;  // (host or "", path)
  std::vector<HttpRequestRecord> requests_;
  std::vector<std::thread> connections_;
  std::thread acceptThread_;
};

}  // namespace testsupport
