#pragma once
// The scanner with which the XML document reads names, words, attributes and
// markup tokens. A small value set up on the stack for one scan; it does not
// own its text. All offsets count UTF-16 units.
#include <cstdint>
#include <string>

#include "xml/XmlFlags.h"

class XmlFileStream;
struct XmlToken;

struct XmlTokenCursor {
  XmlTokenCursor() = default;
  XmlTokenCursor(const char16_t* text, int position, std::uint32_t flags)
      : text(text), position(position), flags(flags) {}

  const char16_t* text = nullptr;  // NUL-terminated text scanned, not owned
  int position = 0;                // next character to examine
  int tokenStart = 0;              // first character of the last token
  int tokenEnd = -1;               // last character of the last token; tokenStart - 1 when empty
  std::uint32_t flags = 0;         // copy of the document flags, plus XCF_QUOTED
  int attrMark = 0;  // FindAttribute: position before the white space ahead of the found name
  int attrGap = 0;   // FindAttribute: length of that white space
  XmlFileStream* fileStream = nullptr;  // read-file mode: extends text at its end; not owned, else null
  // Units of text before its terminating NUL when the caller knows them, or
  // -1; NextNode then tests blocks of units at once up to there.
  int textLength = -1;

  // Passes white space; leaves an empty token at the position. False at the end of the text.
  bool SkipWhitespace();
  // Reads the next word, or one delimiter character. False at the end of the text.
  bool NextToken();
  // The token equals the first characters of name, and name continues with
  // NUL, ' ', '/', '=', '[' or ']'. XDF_IGNORE_CASE folds ASCII letters.
  bool TokenEquals(const char16_t* name) const;
  std::u16string TokenText() const;
  int TokenLength() const { return tokenEnd - tokenStart + 1; }

  // Starting just after a tag's '<', finds the attribute name and leaves its
  // value (without quotes) as the token. On failure position lies after the
  // tag's last word, where a new attribute can be inserted.
  bool FindAttribute(const char16_t* name);

  // Reads one markup token from position into token; returns its kind or XTK_END.
  // Syntax errors are appended to token.errors as result markup.
  int NextNode(XmlToken& token);

  // Moves over white space from offset when a '<' or the end of the text follows.
  int SkipWhitespaceToTag(int offset);
};

// Compares n units; 0 when equal, else the difference of the first unequal pair.
int CompareNames(const char16_t* a, const char16_t* b, int n, bool ignoreCase);
// Sum of the UTF-16 units of the NUL-terminated s, modulo n.
unsigned SumHash(const char16_t* s, unsigned n);
// Stores the code point as one or two UTF-16 units at out[*count] (out may be
// null to count only) and advances *count.
void AppendUtf16Char(int codePoint, char16_t* out, int* count);
