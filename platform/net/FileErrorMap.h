#pragma once
// Maps a C library errno value onto the platform's last-error numbering
// (the Windows system error codes), the codes the application shows.
#include <cstdint>

namespace platform::net_detail {

// `creating` reads ENOENT as a missing folder (3) rather than a missing file (2).
std::uint32_t LastErrorFromErrno(int errnoValue, bool creating);

}  // namespace platform::net_detail
