/*
 * Runs the test HTTP server. One accept thread polls the listening socket and starts a thread per
 * connection; that thread reads the header block, parses it into a record, logs it, looks up the
 * canned response and sends it with its fault. Every blocking wait also polls an eventfd that the
 * destructor writes, so one stop ends accepts, reads, sends and pauses alike. One mutex guards the
 * response table, the request log and the thread list, and a condition variable wakes waiters when
 * a request is logged. Responses are keyed by host and path, falling back to the any-host entry,
 * then to a 404.
 */
#include "tests/support/http/TestHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <stdexcept>

#include "tests/support/net/LoopbackListener.h"

namespace testsupport {

namespace {

// ReadHead checks this before each read, so a head may pass it by up to one buffer before the
// connection is dropped unrecorded.
constexpr std::size_t kMaxHeadBytes = 64 * 1024;
// Bounds the wait for the client to close after a normal answer, so a client that keeps its end
// open cannot hold a connection thread.
constexpr int kDrainLimitMs = 5000;

enum class Wait { Ready, Stopped, TimedOut };

// Waits for `events` on `fd`, or for the server to stop; -1 waits for ever.
Wait WaitFor(int fd, short events, int stopFd, int timeoutMs) {
  pollfd fds[2] = {{fd, events, 0}, {stopFd, POLLIN, 0}};
  // A negative fd polls only the stop eventfd, which is how Pause sleeps; fds[1] is the stop entry
  // in both cases.
  const nfds_t count = fd >= 0 ? 2 : 1;
  pollfd* first = fd >= 0 ? fds : fds + 1;
  for (;;) {
    const int ready = ::poll(first, count, timeoutMs);
    if (ready < 0 && errno == EINTR) continue;
    // A poll error other than EINTR counts as a stop, which ends the caller's loop.
    if (ready <= 0) return ready == 0 ? Wait::TimedOut : Wait::Stopped;
    // Stop wins when both are ready, so a stopping server starts no new I/O.
    if (fds[1].revents != 0) return Wait::Stopped;
    return Wait::Ready;
  }
}

// False when the pause was cut short by the server's stop.
bool Pause(int stopFd, std::chrono::milliseconds pause) {
  // A time-out here means the whole pause elapsed without a stop.
  return WaitFor(-1, 0, stopFd, static_cast<int>(pause.count())) == Wait::TimedOut;
}

bool SendAll(int fd, std::string_view data, int stopFd) {
  while (!data.empty()) {
    if (WaitFor(fd, POLLOUT, stopFd, -1) != Wait::Ready) return false;
    // MSG_NOSIGNAL makes a send to a closed peer fail with EPIPE instead of raising SIGPIPE in the
    // test process.
    const ssize_t sent = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (sent < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return false;
    }
    // A partial send advances the view and the rest is sent on the next pass.
    data.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

// Reads and drops whatever the client sends until it closes, the server
// stops, or `timeoutMs` passes without a byte.
void DrainUntilClosed(int fd, int stopFd, int timeoutMs) {
  char buffer[4096];
  while (WaitFor(fd, POLLIN, stopFd, timeoutMs) == Wait::Ready) {
    const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
    // End of stream or any error other than EINTR ends the drain.
    if (got == 0 || (got < 0 && errno != EINTR)) return;
  }
}

std::optional<std::string> ReadHead(int fd, int stopFd) {
  std::string head;
  char buffer[4096];
  while (head.find("\r\n\r\n") == std::string::npos) {
    if (head.size() > kMaxHeadBytes || WaitFor(fd, POLLIN, stopFd, -1) != Wait::Ready) return std::nullopt;
    const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
    if (got < 0 && errno == EINTR) continue;
    // The peer closed or failed before the blank line, so there is no request.
    if (got <= 0) return std::nullopt;
    head.append(buffer, static_cast<std::size_t>(got));
  }
  // Drops anything after the blank line and keeps one CRLF per line, e.g. "GET / HTTP/1.1\r\nHost:
  // a\r\n\r\n" becomes "GET / HTTP/1.1\r\nHost: a\r\n", so ParseHead finds a CRLF after every
  // header.
  head.resize(head.find("\r\n\r\n") + 2);  // keep the last header line's CRLF
  return head;
}

std::string Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return std::string(text);
}

std::string HostWithoutPort(std::string_view authority) {
  const auto at = authority.rfind('@');
  if (at != std::string_view::npos) authority.remove_prefix(at + 1);
  const auto bracket = authority.rfind(']');
  const auto colon = authority.rfind(':');
  if (colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket)) {
    authority = authority.substr(0, colon);
  }
  std::string host(authority);
  std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
  return host;
}

std::optional<HttpRequestRecord> ParseHead(const std::string& head) {
  HttpRequestRecord request;
  std::size_t lineEnd = head.find("\r\n");
  const std::string_view line(head.data(), lineEnd);
  // The request line splits at its first and last space; a single space leaves no version and
  // rejects the request.
  const auto space1 = line.find(' ');
  const auto space2 = line.rfind(' ');
  if (space1 == std::string_view::npos || space2 == space1) return std::nullopt;
  request.method = std::string(line.substr(0, space1));
  request.target = std::string(line.substr(space1 + 1, space2 - space1 - 1));
  request.version = std::string(line.substr(space2 + 1));
  // Each line ends in CRLF, so every find succeeds, and the loop ends once start reaches the end
  // of the head.
  for (std::size_t start = lineEnd + 2; start < head.size(); start = lineEnd + 2) {
    lineEnd = head.find("\r\n", start);
    const std::string_view field(head.data() + start, lineEnd - start);
    const auto colon = field.find(':');
    // A header line without a colon rejects the whole request.
    if (colon == std::string_view::npos) return std::nullopt;
    request.headers.emplace_back(std::string(field.substr(0, colon)), Trim(field.substr(colon + 1)));
  }
  const auto scheme = request.target.find("://");
  if (request.target.front() != '/' && scheme != std::string::npos) {
    request.viaProxy = true;
    const auto pathStart = request.target.find('/', scheme + 3);
    request.host = HostWithoutPort(std::string_view(request.target).substr(
        scheme + 3, pathStart == std::string::npos ? std::string::npos : pathStart - scheme - 3));
    request.path = pathStart == std::string::npos ? "/" : request.target.substr(pathStart);
  } else {
    // Origin form: the host comes from the Host header and is empty when there is none.
    request.host = HostWithoutPort(request.Header("Host").value_or(""));
    request.path = request.target;
  }
  return request;
}

std::string_view ReasonPhrase(int status) {
  switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    // Any unlisted status still gets a non-empty reason phrase.
    default: return "Status";
  }
}

std::string ResponseHead(const HttpResponse& response) {
  std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " +
                     std::string(ReasonPhrase(response.status)) + "\r\n";
  // Always the full body size, even when CloseMidBody sends less, so the client can see the body
  // was cut.
  head += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
  head += "Connection: close\r\n";
  for (const auto& [name, value] : response.headers) head += name + ": " + value + "\r\n";
  return head + "\r\n";
}

void Reset(int fd) {
  // Linger on with zero time makes the later close send RST instead of FIN; setting the option
  // sends nothing by itself.
  const linger abortive{1, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
}

void SendSlowly(int fd, std::string_view data, const HttpResponse& response, int stopFd) {
  // A slowChunk of 0 is raised to 1 so each pass makes progress.
  const std::size_t chunk = std::max<std::size_t>(response.slowChunk, 1);
  while (!data.empty()) {
    const auto piece = data.substr(0, chunk);
    if (!SendAll(fd, piece, stopFd)) return;
    data.remove_prefix(piece.size());
    // No pause follows the last piece: 10 bytes in 4-byte chunks go out as 4, 4, 2 with two
    // pauses.
    if (!data.empty() && !Pause(stopFd, response.slowPause)) return;
  }
}

// Sends the response, misbehaving as it asks. Returns false when the
// connection is to be dropped at once (reset or the server stops).
bool Answer(int fd, const HttpResponse& response, int stopFd) {
  const std::string head = ResponseHead(response);
  switch (response.fault) {
    case HttpFault::None:
      return SendAll(fd, head + response.body, stopFd);
    case HttpFault::NeverAnswer:
      // Sends nothing and waits for the client to close or the server to stop; false skips the
      // graceful close.
      DrainUntilClosed(fd, stopFd, -1);
      return false;
    case HttpFault::CloseMidBody:
      // A cutAfter past the body sends the whole body; a cut that was sent in full still gets the
      // graceful close.
      return SendAll(fd, head + response.body.substr(0, std::min(response.cutAfter, response.body.size())),
                     stopFd);
    case HttpFault::Reset:
      Reset(fd);
      return false;
    case HttpFault::Slow:
      // Returns true whatever the slow send did, so the shutdown and drain follow in every case.
      if (SendAll(fd, head, stopFd)) SendSlowly(fd, response.body, response, stopFd);
      return true;
  }
  return true;
}

}  // namespace

TestHttpServer::TestHttpServer() {
  const LoopbackSocket listener = BindLoopback(64, "TestHttpServer");
  listenFd_ = listener.fd;
  port_ = listener.port;
  // The counter starts at 0, so the eventfd stays unreadable until the destructor writes it.
  stopFd_ = ::eventfd(0, EFD_CLOEXEC);
  if (stopFd_ < 0) {
    ::close(listenFd_);
    throw std::runtime_error("TestHttpServer: no eventfd");
  }
  // Started last, once every member the loop reads is set.
  acceptThread_ = std::thread([this] { AcceptLoop(); });
}

TestHttpServer::~TestHttpServer() {
  const std::uint64_t one = 1;
  // Nothing reads the eventfd, so it stays readable and every thread's wait, present or later,
  // sees the stop.
  [[maybe_unused]] const auto written = ::write(stopFd_, &one, sizeof one);
  acceptThread_.join();
  // No new connection threads start once the accept loop has ended.
  for (auto& connection : connections_) connection.join();
  ::close(listenFd_);
  ::close(stopFd_);
}

std::string TestHttpServer::Url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void TestHttpServer::Serve(std::string path, HttpResponse response) {
  // The empty host is the key for a response on any host.
  Serve(std::string(), std::move(path), std::move(response));
}

void TestHttpServer::Serve(std::string host, std::string path, HttpResponse response) {
  std::lock_guard lock(mutex_);
  // The host is normalised as request hosts are, so "Example.com:80" matches requests for
  // example.com.
  responses_[{HostWithoutPort(host), std::move(path)}] = std::move(response);
}

std::size_t TestHttpServer::RequestCount() const {
  std::lock_guard lock(mutex_);
  return requests_.size();
}

std::vector<HttpRequestRecord> TestHttpServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

bool TestHttpServer::WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  // The predicate covers spurious wake-ups and returns at once when enough requests are already
  // logged.
  return requestArrived_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

void TestHttpServer::AcceptLoop() {
  while (WaitFor(listenFd_, POLLIN, stopFd_, -1) == Wait::Ready) {
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    // A failed accept just polls again.
    if (fd < 0) continue;
    std::lock_guard lock(mutex_);
    // The new thread owns fd; its thread object is kept so the destructor can join it.
    connections_.emplace_back([this, fd] { HandleConnection(fd); });
  }
}

void TestHttpServer::HandleConnection(int fd) {
  const auto head = ReadHead(fd, stopFd_);
  // A head that never completes or does not parse closes the connection with no record and no
  // answer.
  const auto request = head ? ParseHead(*head) : std::nullopt;
  if (request) {
    // Logged before answering, so WaitForRequests returns even when the answer is slow or never
    // comes.
    Record(*request);
    if (Answer(fd, ResponseFor(*request), stopFd_)) {
      // Close only after the client has read the answer and closed its end.
      ::shutdown(fd, SHUT_WR);
      // Bounded by kDrainLimitMs or the stop, whichever comes first.
      DrainUntilClosed(fd, stopFd_, kDrainLimitMs);
    }
  }
  ::close(fd);
}

HttpResponse TestHttpServer::ResponseFor(const HttpRequestRecord& request) const {
  std::lock_guard lock(mutex_);
  auto found = responses_.find({request.host, request.path});
  // An exact host match wins; otherwise the any-host entry for the same path.
  if (found == responses_.end()) found = responses_.find({std::string(), request.path});
  // Returns a copy, so the lock is released before the possibly slow send.
  if (found != responses_.end()) return found->second;
  HttpResponse notFound;
  notFound.status = 404;
  notFound.body = "<html><body>not found</body></html>";
  return notFound;
}

void TestHttpServer::Record(const HttpRequestRecord& request) {
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
  }
  // Notified after the lock is released, so woken waiters need not wait for the mutex.
  requestArrived_.notify_all();
}

}  // namespace testsupport
