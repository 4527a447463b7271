/*
 * Builds the 128-entry character-class table at compile time and implements the cursor's scans,
 * which advance position through NUL-terminated text and leave the last token as the inclusive
 * range tokenStart..tokenEnd. SkipWhitespace and NextToken feed TokenEquals and TokenText, while
 * FindAttribute walks a tag's words with its own small state machine to pair a name with its
 * value. The free helpers compare names, hash strings and encode code points as UTF-16.
 */
#include "xml/XmlTokenCursor.h"

#include "xml/XmlCharClass.h"

namespace xml_detail {
namespace {
constexpr std::uint8_t kSpace = XCC_SPACE | XCC_WORD_DELIM | XCC_NAME_DELIM | XCC_VALUE_DELIM |
                                XCC_TAG_NAME_END;

constexpr auto BuildTable() {
  struct Table {
    std::uint8_t bits[128] = {};
  } t;
  // The NUL stops tag and text scans, and it counts as a name continuation, so a name that ends
  // where its string ends passes TokenEquals.
  t.bits[0] = XCC_NAME_CONT | XCC_TAG_STOP | XCC_TEXT_STOP;
  for (char c : {'<', '=', '>'}) t.bits[static_cast<int>(c)] |= XCC_TAG_STOP;
  for (char c : {'<', '>'}) t.bits[static_cast<int>(c)] |= XCC_TEXT_STOP;
  // Plain assignment gives tab, LF and CR every delimiter bit. Space also gets XCC_NAME_CONT.
  for (char c : {'\t', '\n', '\r'}) t.bits[static_cast<int>(c)] = kSpace;
  t.bits[static_cast<int>(' ')] = kSpace | XCC_NAME_CONT;
  for (char c : {'"', '\'', '!', ';', '<', '\\'}) t.bits[static_cast<int>(c)] |= XCC_WORD_DELIM;
  t.bits[static_cast<int>('/')] |= XCC_WORD_DELIM | XCC_NAME_DELIM | XCC_NAME_CONT | XCC_TAG_NAME_END;
  t.bits[static_cast<int>('=')] |= XCC_WORD_DELIM | XCC_NAME_DELIM | XCC_NAME_CONT;
  t.bits[static_cast<int>('>')] |= XCC_WORD_DELIM | XCC_NAME_DELIM | XCC_VALUE_DELIM | XCC_TAG_NAME_END;
  t.bits[static_cast<int>('?')] |= XCC_WORD_DELIM | XCC_NAME_DELIM;
  t.bits[static_cast<int>('[')] |= XCC_NAME_CONT;
  t.bits[static_cast<int>(']')] |= XCC_NAME_CONT;
  return t;
}
constexpr auto kTable = BuildTable();
}  // namespace

// Copies the constexpr table into a plain array, eight entries per R expansion; sixteen expansions
// cover all 128.
const std::uint8_t kCharClass[128] = {
#define R(i) kTable.bits[i], kTable.bits[i + 1], kTable.bits[i + 2], kTable.bits[i + 3], \
             kTable.bits[i + 4], kTable.bits[i + 5], kTable.bits[i + 6], kTable.bits[i + 7]
    R(0),  R(8),  R(16), R(24), R(32), R(40),  R(48),  R(56),
    R(64), R(72), R(80), R(88), R(96), R(104), R(112), R(120),
#undef R
};
}  // namespace xml_detail

bool XmlTokenCursor::SkipWhitespace() {
  while (IsXmlSpace(text[position])) ++position;
  tokenStart = position;
  // An empty token at position gives TokenLength 0.
  tokenEnd = position - 1;
  return text[position] != 0;
}

bool XmlTokenCursor::NextToken() {
  if (!SkipWhitespace()) return false;
  while (text[position] != 0 && !HasCharClass(text[position], XCC_WORD_DELIM)) ++position;
  // A leading delimiter such as '=' or '<' becomes a one-character token.
  if (position == tokenStart) ++position;
  tokenEnd = position - 1;
  return true;
}

bool XmlTokenCursor::TokenEquals(const char16_t* name) const {
  const int n = TokenLength();
  if (CompareNames(text + tokenStart, name, n, (flags & XDF_IGNORE_CASE) != 0) != 0) return false;
  // The token "ab" matches the name "ab/c" or "ab", because '/' and NUL continue a name, but it
  // does not match "abc".
  return HasCharClass(name[n], XCC_NAME_CONT);
}

std::u16string XmlTokenCursor::TokenText() const {
  const int n = TokenLength();
  return n > 0 ? std::u16string(text + tokenStart, static_cast<size_t>(n)) : std::u16string();
}

int XmlTokenCursor::SkipWhitespaceToTag(int offset) {
  position = offset;
  SkipWhitespace();
  // White space is consumed only when '<' or the end of the text follows. From offset 0, "  <a"
  // gives 2, but "  x" gives 0.
  if (text[position] != 0 && text[position] != u'<') position = offset;
  return position;
}

bool XmlTokenCursor::FindAttribute(const char16_t* name) {
  int counter = -1;
  bool matched = false;
  bool afterEquals = false;
  int matchStart = 0;
  int matchEnd = -1;
  auto valueIsName = [&] {
    tokenStart = matchStart;
    tokenEnd = matchEnd;
    return true;
  };
  for (;;) {
    const int mark = position;
    if (!SkipWhitespace()) break;
    const char16_t c = text[position];
    const bool quoted = c == u'"' || c == u'\'';
    if (quoted) {
      flags |= XCF_QUOTED;
      tokenStart = ++position;
      while (text[position] != 0 && text[position] != c) ++position;
      tokenEnd = position - 1;
      if (text[position] != 0) ++position;
    } else {
      flags &= ~XCF_QUOTED;
      // After '=', an unquoted value runs to white space or '>', so it may contain '/' and '='.
      const std::uint8_t delim = afterEquals ? XCC_VALUE_DELIM : XCC_NAME_DELIM;
      while (text[position] != 0 && !HasCharClass(text[position], delim)) ++position;
      if (position == tokenStart) ++position;
      tokenEnd = position - 1;
    }
    if (afterEquals || quoted) {
      if (matched) return afterEquals ? true : valueIsName();
      // The value of an attribute that did not match is passed over.
      afterEquals = false;
      continue;
    }
    const char16_t first = text[tokenStart];
    if (first == u'=') {
      afterEquals = true;
      continue;
    }
    // Restoring mark places the insertion point before the white space ahead of the tag's end.
    if (first == u'>' || first == u'/' || first == u'?') {
      position = mark;
      break;
    }
    if (matched) return valueIsName();
    // The first word is the tag name, so it is never compared.
    if (counter == -1) {
      counter = 0;
    } else if (TokenEquals(name)) {
      matched = true;
      matchStart = tokenStart;
      matchEnd = tokenEnd;
      attrMark = mark;
      attrGap = tokenStart - mark;
    }
    ++counter;
  }
  if (!matched) return false;
  // A matched name followed by '=' and then the end of the tag yields an empty value at position.
  if (afterEquals) {
    tokenStart = position;
    tokenEnd = position - 1;
    return true;
  }
  // A matched name with no '=' is its own value.
  return valueIsName();
}

int CompareNames(const char16_t* a, const char16_t* b, int n, bool ignoreCase) {
  auto fold = [](unsigned c) { return c >= 'a' && c <= 'z' ? c - 32 : c; };
  for (int i = 0; i < n; ++i) {
    const unsigned x = static_cast<unsigned>(a[i]);
    const unsigned y = static_cast<unsigned>(b[i]);
    if (x == y) {
      // After an equal unit above 0x7F, the remaining units are compared without case folding.
      if (x > 0x7F) ignoreCase = false;
      continue;
    }
    if (!ignoreCase) return static_cast<int>(x) - static_cast<int>(y);
    if (fold(x) != fold(y)) return static_cast<int>(fold(x)) - static_cast<int>(fold(y));
  }
  return 0;
}

// For example, u"ab" with n 16 gives 97 + 98 = 195, and 195 % 16 = 3.
unsigned SumHash(const char16_t* s, unsigned n) {
  std::uint32_t sum = 0;
  for (; *s; ++s) sum += static_cast<std::uint16_t>(*s);
  return sum % n;
}

void AppendUtf16Char(int codePoint, char16_t* out, int* count) {
  // Values above 0xFFFF become a surrogate pair. For 0x1F600, 0xF600 >> 10 gives 0x3D and a high
  // unit of 0xD83D, and 0x1F600 & 0x3FF gives 0x200 and a low unit of 0xDE00.
  if ((static_cast<std::uint32_t>(codePoint) & 0xFFFF0000u) != 0) {
    const std::int64_t high = 0xD800 | (((std::int64_t{codePoint} - 0x10000) >> 10) & 0x3FF);
    const int low = 0xDC00 | (codePoint & 0x3FF);
    if (out) {
      out[*count] = static_cast<char16_t>(high);
      out[*count + 1] = static_cast<char16_t>(low);
    }
    *count += 2;
    return;
  }
  if (out) out[*count] = static_cast<char16_t>(codePoint);
  *count += 1;
}
