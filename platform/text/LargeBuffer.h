#pragma once
// Memory hints for large buffers that are about to be filled in one pass.
#include <cstddef>

namespace platform {

// Asks the system to back the whole 2 MB pages inside [data, data + bytes)
// with large pages, so that filling a fresh buffer of many megabytes takes a
// few page faults instead of one per 4 KB. Call before the first write; a
// hint only: the contents are unchanged and a refusal is ignored. Any thread.
void AdviseLargePages(void* data, std::size_t bytes);

}  // namespace platform
