/*
 * Parses an integer from NUL-terminated UTF-16 in the manner of strtoll: leading whitespace, an
 * optional sign, an optional 0x prefix, then digits. Overflow saturates to the int64 limit for the
 * sign. *end is left past the last digit, or at text when no digit was read.
 */
#include "platform/text/WideNumber.h"

#include <limits>

namespace platform {
namespace {

bool IsSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

int DigitValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'z') return c - u'a' + 10;
  if (c >= u'A' && c <= u'Z') return c - u'A' + 10;
  // 99 is above any base up to 36, so it ends the digit loop.
  return 99;
}

bool HasHexPrefix(const char16_t* p) {
  // A hex digit must follow, so "0x" alone parses as 0 with end just past the 0; short-circuiting
  // keeps the read from passing the terminator.
  return p[0] == u'0' && (p[1] == u'x' || p[1] == u'X') && DigitValue(p[2]) < 16;
}

}  // namespace

std::int64_t WideToInteger(const char16_t* text, const char16_t** end, int base) {
  const char16_t* p = text;
  if (end) *end = text;
  if (base != 0 && (base < 2 || base > 36)) return 0;
  while (IsSpace(*p)) ++p;
  bool negative = false;
  if (*p == u'+' || *p == u'-') negative = *p++ == u'-';
  if ((base == 0 || base == 16) && HasHexPrefix(p)) {
    p += 2;
    base = 16;
  } else if (base == 0) {
    // With base 0, a leading 0 means octal, so "017" is 15 and "0" alone is still 0.
    base = *p == u'0' ? 8 : 10;
  }
  // Accumulate as a negative number so that the int64 minimum is reachable.
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  std::int64_t value = 0;
  bool saturated = false;
  const char16_t* digits = p;
  for (int d; (d = DigitValue(*p)) < base; ++p) {
    if (saturated) continue;
    // This tests value * base - d >= kMin without overflowing. In base 10 with d = 9 the limit is
    // -922337203685477579, because the division truncates.
    if (value < (kMin + d) / base) {
      saturated = true;
      continue;
    }
    value = value * base - d;
  }
  // With no digits, end stays at text even if whitespace or a sign was skipped.
  if (p == digits) return 0;
  if (end) *end = p;
  if (saturated) return negative ? kMin : std::numeric_limits<std::int64_t>::max();
  // value reaches kMin unnegated only for the input 9223372036854775808, which is clamped to the
  // maximum.
  if (!negative) return value == kMin ? std::numeric_limits<std::int64_t>::max() : -value;
  return value;
}

}  // namespace platform
