#pragma once
// Flag words of the XML markup document: document flags, element flags,
// write flags and the cursor's own bit.
#include <cstdint>

// Document flags (CXmlDocument::flags). The cursor and the parser take a copy.
inline constexpr std::uint32_t XDF_UTF16LE = 0x1;      // the file read had a UTF-16 LE byte-order mark
inline constexpr std::uint32_t XDF_UTF8_BOM = 0x4;     // the file read had a UTF-8 byte-order mark
inline constexpr std::uint32_t XDF_IGNORE_CASE = 0x8;  // names compare ignoring ASCII case
inline constexpr std::uint32_t XDF_READ_FILE = 0x10;   // read-file mode
inline constexpr std::uint32_t XDF_WRITE_FILE = 0x20;  // write-file mode
inline constexpr std::uint32_t XDF_APPEND_FILE = 0x40; // append-file mode
inline constexpr std::uint32_t XDF_UTF16BE = 0x80;     // the file read had a UTF-16 BE byte-order mark
inline constexpr std::uint32_t XDF_TRIM_WHITESPACE = 0x100;     // attribute values: trim white space
inline constexpr std::uint32_t XDF_COLLAPSE_WHITESPACE = 0x200; // attribute values: trim and collapse

// Cursor-only bit kept in XmlTokenCursor::flags by FindAttribute.
inline constexpr std::uint32_t XCF_QUOTED = 0x8000;

// Element flags, bits 16-31 of XmlElementRecord::levelFlags.
inline constexpr std::uint32_t XEF_FREE = 0x20000;          // record is on the deleted list
inline constexpr std::uint32_t XEF_FIRST_CHILD = 0x80000;   // first child of its parent
inline constexpr std::uint32_t XEF_NO_END_TAG = 0x100000;   // element has no end tag
inline constexpr std::uint32_t XEF_HOLDS_BAD_TAG = 0x200000; // lone end tag or bad tag in its content
inline constexpr std::uint32_t XEF_ILL_FORMED = 0x800000;   // record 0 only: not well-formed
inline constexpr std::uint32_t XEF_LEVEL_MASK = 0xFFFF;      // nesting level, saturated at 0xFFFF

// Write flags of AddElement, SetAttribute and EscapeMarkup.
inline constexpr std::uint32_t XWF_CDATA = 0x1;
inline constexpr std::uint32_t XWF_NO_LINE_BREAK = 0x2;
inline constexpr std::uint32_t XWF_SPACE_BEFORE_SLASH = 0x4;
inline constexpr std::uint32_t XWF_KEEP_REFERENCES = 0x8;
inline constexpr std::uint32_t XWF_NO_END_TAG = 0x10;
inline constexpr std::uint32_t XWF_ESCAPE_QUOTES = 0x100;
inline constexpr std::uint32_t XWF_REPLACE_CONTENT = 0x1000;
inline constexpr std::uint32_t XWF_BEFORE = 0x2000;
inline constexpr std::uint32_t XWF_AS_CHILD = 0x4000;
