#pragma once
// One markup token read by XmlTokenCursor::NextNode.
#include <cstdint>
#include <string>

// Token kinds; the positive values are single bits.
inline constexpr int XTK_END = -2;    // the text is exhausted
inline constexpr int XTK_ERROR = -1;  // a tag with a syntax error, or markup cut by the end of the text
inline constexpr int XTK_END_TAG = 0;
inline constexpr int XTK_START_TAG = 1;  // start tag or empty-element tag
inline constexpr int XTK_TEXT = 2;
inline constexpr int XTK_WHITESPACE = 4;  // tab, LF, CR and space only
inline constexpr int XTK_CDATA_SECTION = 8;
inline constexpr int XTK_PROCESSING_INSTRUCTION = 16;
inline constexpr int XTK_COMMENT = 32;
inline constexpr int XTK_DOCUMENT_TYPE = 64;

inline constexpr std::uint32_t XTF_EMPTY_ELEMENT = 0x10000;  // start tag ends with "/>"

struct XmlToken {
  int kind = 0;
  int start = 0;   // offset of the token's first character
  int length = 0;  // characters of the token
  std::uint32_t tokenFlags = 0;
  // Result markup of the syntax errors met; the caller empties and reuses it.
  std::u16string errors;
};
