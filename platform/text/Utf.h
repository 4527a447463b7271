#pragma once
// UTF-8 <-> UTF-16 conversion. The user interface and the XML document hold
// text as std::u16string; offsets and lengths count UTF-16 code units.
#include <string>
#include <string_view>

namespace platform {

// UTF-16 to UTF-8. An unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

// UTF-8 to UTF-16. Every invalid or truncated byte sequence becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);

}  // namespace platform
