#pragma once
// Character classes of the scanners, one bit per class, for the ASCII range.
// Units above U+007F belong to no class.
#include <cstdint>

enum XmlCharClass : std::uint8_t {
  XCC_SPACE = 0x1,        // tab, LF, CR, space
  XCC_WORD_DELIM = 0x2,   // white space, " ' ! / ; < = > ? backslash (NextToken)
  XCC_NAME_DELIM = 0x4,   // white space, / = > ? (FindAttribute outside a value)
  XCC_VALUE_DELIM = 0x8,  // white space, > (FindAttribute, unquoted value)
  XCC_NAME_CONT = 0x10,   // NUL, space, / = [ ] (TokenEquals, path steps)
  XCC_TAG_NAME_END = 0x20,  // white space, / > (NextNode: where a tag name ends)
  XCC_TAG_STOP = 0x40,      // NUL < = > (NextNode: what a tag's body outside a value turns on)
  XCC_TEXT_STOP = 0x80,     // NUL < > (NextNode: what ends text once it holds a non-white character)
};

namespace xml_detail {
extern const std::uint8_t kCharClass[128];
}

inline bool HasCharClass(char16_t c, std::uint8_t cls) {
  return c < 128 && (xml_detail::kCharClass[c] & cls) != 0;
}
inline bool IsXmlSpace(char16_t c) { return HasCharClass(c, XCC_SPACE); }
