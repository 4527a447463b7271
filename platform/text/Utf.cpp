/*
 * Converts between UTF-16 and UTF-8. The encoder joins surrogate pairs and writes each code point
 * through AppendUtf8. The decoder calls DecodeUtf8ToUtf16 twice, once to count and once to fill.
 */
#include "platform/text/Utf.h"

#include "platform/text/Utf8Decoder.h"

namespace platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// c must not exceed 0x10FFFF, and the callers here pass only scalar values or U+FFFD.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() &&
        text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = kReplacement;
    }
    AppendUtf8(out, c);
  }
  return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out(DecodeUtf8ToUtf16(text.data(), text.size(), nullptr, 0), u'\0');
  // Capacity equals the counted size, so this fill cannot run short.
  DecodeUtf8ToUtf16(text.data(), text.size(), out.data(), out.size());
  return out;
}

}  // namespace platform
