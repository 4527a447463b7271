#pragma once
// Memory hints for large buffers that are about to be written whole.
#include <cstddef>

namespace platform {

// Maps in the pages of [data, data + bytes) for writing in one system call,
// instead of one page fault per page on the first write. Worth it only for
// fresh buffers of megabytes that will be filled at once; contents are
// unchanged and a refusal is ignored. Any thread.
void PrefaultForWriting(void* data, std::size_t bytes);

}  // namespace platform
