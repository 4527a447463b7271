#include "tests/support/http/RefusingPort.h"

#include <unistd.h>

#include "tests/support/net/LoopbackListener.h"

namespace testsupport {

RefusingPort::RefusingPort() {
  // Bound but never listening: connections to it are refused.
  const LoopbackSocket socket = BindLoopback(-1, "RefusingPort");
  fd_ = socket.fd;
  port_ = socket.port;
}

RefusingPort::~RefusingPort() { ::close(fd_); }

std::string RefusingPort::Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

}  // namespace testsupport
