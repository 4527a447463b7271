#include "platform/text/Utf8Decoder.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Decodes one non-ASCII sequence at src[i] (b0 = src[i] >= 0x80); advances i.
// Overlong forms, surrogates and values above U+10FFFF are invalid; an
// invalid sequence consumes its maximal valid prefix, at least one byte.
inline uint32_t DecodeMulti(const unsigned char* src, size_t n, size_t& i) {
  // The common well-formed two- and three-byte forms first.
  const unsigned lead = src[i];
  if (lead >= 0xC2 && lead <= 0xDF && i + 1 < n && (src[i + 1] & 0xC0) == 0x80) {
    const uint32_t c = ((lead & 0x1F) << 6) | (src[i + 1] & 0x3F);
    i += 2;
    return c;
  }
  if (lead >= 0xE1 && lead <= 0xEF && lead != 0xED && i + 2 < n &&
      ((src[i + 1] & 0xC0) == 0x80) && ((src[i + 2] & 0xC0) == 0x80)) {
    const uint32_t c = ((lead & 0x0F) << 12) | ((src[i + 1] & 0x3F) << 6) | (src[i + 2] & 0x3F);
    i += 3;
    return c;
  }
  const unsigned b0 = src[i++];
  unsigned extra;
  uint32_t c;
  unsigned lo = 0x80, hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    extra = 1; c = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    extra = 2; c = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    extra = 3; c = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return kReplacement;
  }
  for (unsigned k = 0; k < extra; ++k) {
    if (i >= n) return kReplacement;
    const unsigned b = src[i];
    if (b < lo || b > hi) return kReplacement;
    lo = 0x80; hi = 0xBF;
    c = (c << 6) | (b & 0x3F);
    ++i;
  }
  return c;
}

#if defined(__SSE2__)
// The number of ASCII bytes (0 to 16) at the start of p[0..15].
inline int AsciiRun16(const unsigned char* p) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(v));
  return mask == 0 ? 16 : __builtin_ctz(mask);
}

// Widens 16 ASCII bytes to 16 UTF-16 units.
inline void Widen16(const unsigned char* p, char16_t* out) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i zero = _mm_setzero_si128();
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(v, zero));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(v, zero));
}
#else
inline int AsciiRun16(const unsigned char* p) {
  int k = 0;
  while (k < 16 && p[k] < 0x80) ++k;
  return k;
}

inline void Widen16(const unsigned char* p, char16_t* out) {
  for (int k = 0; k < 16; ++k) out[k] = p[k];
}
#endif

size_t Count(const unsigned char* src, size_t n) {
  size_t i = 0, count = 0;
  while (i < n) {
    if (src[i] < 0x80) {
      const int run = i + 16 <= n ? AsciiRun16(src + i) : 1;
      i += static_cast<size_t>(run);
      count += static_cast<size_t>(run);
      continue;
    }
    count += DecodeMulti(src, n, i) >= 0x10000 ? 2 : 1;
  }
  return count;
}

}  // namespace

size_t DecodeUtf8ToUtf16(const char* text, size_t n, char16_t* dest, size_t capacity) {
  const auto* src = reinterpret_cast<const unsigned char*>(text);
  if (!dest) return Count(src, n);
  size_t i = 0, o = 0;
  while (i < n) {
    uint32_t c = src[i];
    if (c < 0x80) {
      if (i + 16 <= n && capacity - o >= 32) {
        // Widens all 16 bytes and keeps the ASCII run; the units after it
        // are written again by what follows. The 16 units of spare room
        // beyond the 16 written keep a source in dest's upper half unharmed.
        const int run = AsciiRun16(src + i);
        Widen16(src + i, dest + o);
        i += static_cast<size_t>(run);
        o += static_cast<size_t>(run);
        continue;
      }
      ++i;
    } else {
      c = DecodeMulti(src, n, i);
    }
    if (c < 0x10000) {
      if (o >= capacity) return SIZE_MAX;
      dest[o++] = static_cast<char16_t>(c);
    } else {
      if (capacity - o < 2) return SIZE_MAX;
      c -= 0x10000;
      dest[o++] = static_cast<char16_t>(0xD800 | (c >> 10));
      dest[o++] = static_cast<char16_t>(0xDC00 | (c & 0x3FF));
    }
  }
  return o;
}

}  // namespace platform
