#include "MiniTracker.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "tests/support/net/LoopbackListener.h"

namespace {

// The "port" parameter of an announce's request line, or 0.
uint16_t AnnouncedPort(const std::string& request) {
  // Only the request line is searched, so a "port=" in a header is never taken; with no CRLF at
  // all, find gives npos and the whole request is searched.
  const std::string line = request.substr(0, request.find("\r\n"));
  for (size_t at = line.find("port="); at != std::string::npos; at = line.find("port=", at + 1)) {
    // A match counts only at the start of the line or right after '?' or '&'. So "GET
    // /announce?sport=1&port=6881" skips "sport=1" and takes 6881.
    if (at > 0 && line[at - 1] != '?' && line[at - 1] != '&') continue;
    // strtoul stops at the first non-digit, so "6881&uploaded=0" reads 6881; text with no digits
    // reads 0, which Answer treats as no port.
    return static_cast<uint16_t>(std::strtoul(line.c_str() + at + 5, nullptr, 10));
  }
  return 0;
}

}  // namespace

MiniTracker::MiniTracker() {
  const testsupport::LoopbackSocket listener = testsupport::BindLoopback(16, "MiniTracker");
  listener_ = listener.fd;
  port_ = listener.port;
  // The thread captures this, so listener_ and port_ must be set before it starts.
  thread_ = std::thread([this] { Serve(); });
}

MiniTracker::~MiniTracker() {
  // Serve checks the flag at least every 100 ms, but an Answer in progress can hold the join for
  // up to its own 2-second read waits.
  stop_ = true;
  thread_.join();
  ::close(listener_);
}

std::string MiniTracker::AnnounceUrl() const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/announce";
}

void MiniTracker::SetPeerPorts(std::vector<uint16_t> ports) {
  std::lock_guard lock(mutex_);
  peerPorts_ = std::move(ports);
}

std::vector<uint16_t> MiniTracker::AnnouncedPorts() const {
  std::lock_guard lock(mutex_);
  return announcedPorts_;
}

void MiniTracker::Serve() {
  while (!stop_) {
    pollfd pfd{listener_, POLLIN, 0};
    if (::poll(&pfd, 1, 100) <= 0) continue;
    const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    Answer(client);
    ::close(client);
  }
}

void MiniTracker::Answer(int client) {
  std::string request;
  char buffer[2048];
  // Reads until the header ends or 16 KiB have arrived; any request body is ignored.
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
    pollfd pfd{client, POLLIN, 0};
    // A client that stays silent for 2 s, or closes, gets no reply and is not counted as an
    // announce.
    if (::poll(&pfd, 1, 2000) <= 0) return;
    const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    request.append(buffer, static_cast<size_t>(n));
  }
  ++announces_;
  // Like any tracker, never list the announcing peer to itself (the seeder
  // announces too, and would dial itself).
  const uint16_t announcer = AnnouncedPort(request);
  std::string peers;
  {
    std::lock_guard lock(mutex_);
    // Recorded before the answer goes out: whoever got peers from us has
    // its port on the list.
    if (announcer != 0 && std::find(announcedPorts_.begin(), announcedPorts_.end(), announcer) == announcedPorts_.end())
      announcedPorts_.push_back(announcer);
    for (uint16_t port : peerPorts_) {
      if (port == announcer) continue;
      // Compact form, six bytes per peer: the four address bytes, then the port high byte first;
      // for example, 6881 (0x1AE1) adds 0x1A then 0xE1.
      peers += std::string("\x7f\x00\x00\x01", 4);
      peers += static_cast<char>(port >> 8);
      peers += static_cast<char>(port & 0xFF);
    }
  }
  // Keys are in sorted order as bencoding requires, and the peers string's length is 6 per listed
  // port; for example, two peers give "5:peers12:".
  const std::string body = "d8:intervali2e12:min intervali1e5:peers" + std::to_string(peers.size()) + ":" +
                           peers + "e";
  const std::string response = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                               std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
  ::send(client, response.data(), response.size(), MSG_NOSIGNAL);
}
