#pragma once
// A port on 127.0.0.1 whose accept queue is full: a further connection
// attempt gets no answer and waits until the client's connect time-out.
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

class HangingPort {
 public:
  HangingPort();
  ~HangingPort();
  HangingPort(const HangingPort&) = delete;
  HangingPort& operator=(const HangingPort&) = delete;

  std::uint16_t Port() const { return port_; }
  // "http://127.0.0.1:<port>"
  std::string Url() const;

 private:
  int listenFd_ = -1;
  std::vector<int> fillers_;  // connections that fill the queue, never accepted
  std::uint16_t port_ = 0;
};

}  // namespace testsupport
