#pragma once
#include <chrono>

namespace platform {

// Time limits of one HTTP transfer. There is no limit on the whole transfer:
// a slow but moving download goes on; a stalled one ends with the time-out
// error. The defaults are what the program uses; tests shorten them.
struct HttpTimeouts {
  // Establishing the TCP connection (to the proxy when one is configured).
  std::chrono::milliseconds connect{15'000};
  // The transfer ends when it moves less than `stallBytesPerSecond` for this
  // long; this also bounds the wait for a server that never answers.
  std::chrono::seconds stall{30};
  long stallBytesPerSecond = 1;
};

}  // namespace platform
