#include "tests/support/http/HangingPort.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/support/net/LoopbackListener.h"

namespace testsupport {

namespace {
// A backlog of 0 still queues one connection; the second waits like the client will.
constexpr int kFillers = 2;
}  // namespace

HangingPort::HangingPort() {
  const LoopbackSocket listener = BindLoopback(0, "HangingPort");
  listenFd_ = listener.fd;
  port_ = listener.port;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port_);
  for (int i = 0; i < kFillers; ++i) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) continue;
    ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);  // completes in the background
    fillers_.push_back(fd);
  }
  // The first filler's handshake completes into the queue; wait for it (the
  // bound only keeps a broken loopback from hanging the test).
  if (!fillers_.empty()) {
    pollfd connected{fillers_.front(), POLLOUT, 0};
    ::poll(&connected, 1, 60'000);
  }
}

HangingPort::~HangingPort() {
  for (const int fd : fillers_) ::close(fd);
  ::close(listenFd_);
}

std::string HangingPort::Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

}  // namespace testsupport
