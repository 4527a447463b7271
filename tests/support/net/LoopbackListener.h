#pragma once
// A TCP socket bound to 127.0.0.1 on a free port, for the test servers.
#include <cstdint>

namespace testsupport {

struct LoopbackSocket {
  int fd = -1;
  std::uint16_t port = 0;
};

// Binds a new socket to 127.0.0.1 on a port the system picks and, unless
// backlog is negative, listens on it. Throws std::runtime_error naming who
// when it cannot.
LoopbackSocket BindLoopback(int backlog, const char* who);

}  // namespace testsupport
