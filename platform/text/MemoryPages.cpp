/*
 * Rounds the range inward to whole pages and, on Linux with MADV_POPULATE_WRITE, prefaults them
 * for writing in one madvise call; everywhere else it does nothing.
 */
#include "platform/text/MemoryPages.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace platform {

void PrefaultForWriting(void* data, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
  constexpr std::size_t kWorthIt = std::size_t{1} << 20;
  if (data == nullptr || bytes < kWorthIt) return;
  static const std::uintptr_t page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto begin = reinterpret_cast<std::uintptr_t>(data);
  // Start is rounded up and end down, so only pages wholly inside are touched: page 4096, begin
  // 0x1010 and bytes 0x3000 give 0x2000 to 0x4000, one page.
  const std::uintptr_t first = (begin + page - 1) & ~(page - 1);
  const std::uintptr_t last = (begin + bytes) & ~(page - 1);
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
#else
  (void)data;
  (void)bytes;
#endif
}

}  // namespace platform
