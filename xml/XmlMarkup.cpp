/*
 * Converts between plain UTF-16 text and markup text. UnescapeMarkup walks its input once,
 * decoding each valid reference through DecodeReference and passing every output unit through a
 * WhiteSpaceFilter that applies the trim or collapse mode. EscapeMarkup replaces markup characters
 * with references and can leave well-formed references untouched. WrapCdataSection encloses text
 * in CDATA sections, splitting each "]]>". The functions share no state.
 */
#include "xml/XmlMarkup.h"

#include <cstdint>
#include <string_view>

#include "platform/text/WideNumber.h"
#include "xml/EntityTable.h"
#include "xml/XmlCharClass.h"
#include "xml/XmlFlags.h"
#include "xml/XmlTokenCursor.h"

namespace {

// Longer names, counted without '&' and ';', are not decoded; the buffer holds this many units
// plus a NUL.
constexpr int kMaxReferenceName = 9;
constexpr std::int64_t kMaxCodePoint = 0x10FFFF;

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

bool IsReferenceStart(char16_t c) {
  return c > 0x7F || IsAsciiLetter(c) || c == u'#' || c == u':' || c == u'_';
}

bool IsReferenceChar(char16_t c) {
  return IsReferenceStart(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
}

// Length of the reference "&name;" that begins at text (0 when there is none).
size_t KeptReferenceLength(const char16_t* text) {
  if (!IsReferenceStart(text[1])) return 0;
  size_t i = 2;
  while (IsReferenceChar(text[i]) && text[i] != u'#') ++i;
  return text[i] == u';' ? i + 1 : 0;
}

// Value of a character reference name such as "#65" or "#x41" (folded); 0 when
// it names no valid code point.
int CharacterReferenceValue(const char16_t* name) {
  // The name arrives lowercased, so "#X41" reads as "#x41", that is 0x41 = 65.
  const bool hex = name[1] == u'x';
  const std::int64_t v = platform::WideToInteger(name + (hex ? 2 : 1), nullptr, hex ? 16 : 10);
  return v > 0 && v <= kMaxCodePoint ? static_cast<int>(v) : 0;
}

// Decodes the reference at text[0] == '&' within end; returns its value and
// sets *consumed, or 0 when it is not a valid reference.
int DecodeReference(const char16_t* text, const char16_t* end, size_t* consumed) {
  char16_t folded[kMaxReferenceName + 1];
  int n = 0;
  const char16_t* p = text + 1;
  // Only ASCII units can form a reference; a non-ASCII unit or a name over kMaxReferenceName units
  // ends the attempt with 0.
  for (; p < end && *p != u';' && *p < 0x80; ++p) {
    if (n == kMaxReferenceName) return 0;
    const char16_t c = *p;
    folded[n++] = (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
  }
  if (n == 0 || p >= end || *p != u';') return 0;
  folded[n] = 0;
  *consumed = static_cast<size_t>(p + 1 - text);
  if (folded[0] == u'#') return CharacterReferenceValue(folded);
  // Named entities are looked up in their written case, unlike character references.
  return LookUpEntity(text + 1, n);
}

// Output state of the white-space modes of UnescapeMarkup.
struct WhiteSpaceFilter {
  bool active = false;
  bool collapse = false;
  bool seenText = false;
  bool inRun = false;
  size_t runStart = 0;

  // Appends a character copied as itself.
  void Copy(std::u16string& out, char16_t c) {
    // White space before the first text and after the last is dropped; inner runs are kept in trim
    // mode and become one space in collapse mode, so "  a \t b " gives "a b".
    if (!active || !IsXmlSpace(c)) return Text(out, c);
    if (!seenText) return;
    if (!inRun) {
      inRun = true;
      // runStart lets Finish cut a trailing run.
      runStart = out.size();
      out.push_back(collapse ? u' ' : c);
    } else if (!collapse) {
      out.push_back(c);
    }
  }
  void Text(std::u16string& out, char16_t c) {
    seenText = true;
    inRun = false;
    out.push_back(c);
  }
  void Finish(std::u16string& out) const {
    if (active && inRun) out.resize(runStart);
  }
};

}  // namespace

std::u16string UnescapeMarkup(const char16_t* text, int length, std::uint32_t flags) {
  std::u16string out;
  if (!text) return out;
  const size_t n = length < 0 ? std::u16string_view(text).size() : static_cast<size_t>(length);
  const char16_t* end = text + n;
  out.reserve(n);
  WhiteSpaceFilter filter;
  filter.collapse = (flags & XDF_COLLAPSE_WHITESPACE) != 0;
  filter.active = filter.collapse || (flags & XDF_TRIM_WHITESPACE) != 0;
  for (const char16_t* p = text; p < end;) {
    size_t consumed = 0;
    // consumed matters only when value is nonzero; otherwise the '&' stays literal and scanning
    // resumes at the next unit.
    const int value = *p == u'&' ? DecodeReference(p, end, &consumed) : 0;
    if (value == 0) {
      // A literal '&' goes through Text, so it counts as text and ends a white-space run.
      if (*p == u'&')
        filter.Text(out, *p);
      else
        filter.Copy(out, *p);
      ++p;
      continue;
    }
    char16_t units[2];
    int count = 0;
    AppendUtf16Char(value, units, &count);
    // Decoded characters always count as text, so "&#32;" survives trimming and collapsing; a
    // surrogate pair's second unit follows directly.
    filter.Text(out, units[0]);
    if (count == 2) out.push_back(units[1]);
    p += consumed;
  }
  filter.Finish(out);
  return out;
}

std::u16string EscapeMarkup(const char16_t* text, std::uint32_t flags) {
  const std::u16string_view in(text);
  std::u16string out;
  out.reserve(in.size() + in.size() / 10 + 7);
  const bool quotes = (flags & XWF_ESCAPE_QUOTES) != 0;
  const bool keep = (flags & XWF_KEEP_REFERENCES) != 0;
  for (size_t i = 0; i < in.size(); ++i) {
    const char16_t c = in[i];
    switch (c) {
      case u'<': out += u"&lt;"; break;
      case u'>': out += u"&gt;"; break;
      case u'"': quotes ? out += u"&quot;" : out += c; break;
      case u'\'': quotes ? out += u"&apos;" : out += c; break;
      case u'&': {
        // The NUL-terminated text is passed rather than the view so the look-ahead stops at the
        // NUL.
        const size_t kept = keep ? KeptReferenceLength(text + i) : 0;
        if (kept == 0) {
          out += u"&amp;";
          break;
        }
        out.append(in.substr(i, kept));
        // Minus one because the loop's ++i steps past the ';'.
        i += kept - 1;
        break;
      }
      default: out += c;
    }
  }
  return out;
}

std::u16string WrapCdataSection(const char16_t* text) {
  const std::u16string_view in(text);
  std::u16string out = u"<![CDATA[";
  size_t from = 0;
  for (size_t at; (at = in.find(u"]]>", from)) != std::u16string_view::npos; from = at + 3) {
    out.append(in.substr(from, at - from));
    // Closes the section after "]]" and opens a new one for '>': "a]]>b" gives
    // "<![CDATA[a]]]]><![CDATA[>b]]>".
    out += u"]]]]><![CDATA[>";
  }
  out.append(in.substr(from));
  out += u"]]>";
  return out;
}
