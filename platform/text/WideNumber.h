#pragma once
// A wcstol-like reader of integers in UTF-16 text.
#include <cstdint>

namespace platform {

// Reads an integer the way the C library's wcstol does: leading white space
// (tab, LF, VT, FF, CR, space), an optional sign, an optional "0x"/"0X" in
// base 16, then the digits of base (2 to 36, or 0 to pick 8, 10 or 16 from the
// prefix). Reading stops at the first unit that is no digit of the base. *end
// (when end is not null) points after the last digit, or at text when no digit
// was read, in which case the result is 0. Values beyond the int64 range
// saturate at its limits. text must not be null.
std::int64_t WideToInteger(const char16_t* text, const char16_t** end, int base);

}  // namespace platform
