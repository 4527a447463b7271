#pragma once
// Hand-written UTF-8 to UTF-16 decoder: the hot path of loading a list file.
#include <cstddef>

namespace platform {

// Decodes n bytes of UTF-8 into UTF-16. Every invalid or truncated sequence
// becomes U+FFFD (one per maximal ill-formed subpart). With dest null only
// counts. With dest set, writes at most capacity units and returns SIZE_MAX
// when they do not suffice. Returns the number of units. The source may lie
// in dest's own storage at byte offset capacity or later (for instance the
// upper half of 2 * capacity bytes): no unit is written over a byte not yet read.
size_t DecodeUtf8ToUtf16(const char* src, size_t n, char16_t* dest, size_t capacity);

}  // namespace platform
