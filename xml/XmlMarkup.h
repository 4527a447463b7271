#pragma once
// The text transforms of markup: escaping, unescaping and CDATA sections.
#include <cstdint>
#include <string>

// Text to markup: '<', '&', '>' always; quotes with XWF_ESCAPE_QUOTES; existing
// references kept with XWF_KEEP_REFERENCES. text must not be null.
std::u16string EscapeMarkup(const char16_t* text, std::uint32_t flags);
// Markup to text: named, decimal and hexadecimal references; white-space modes
// from the document flags XDF_TRIM_WHITESPACE / XDF_COLLAPSE_WHITESPACE.
// length -1 reads up to the NUL. Malformed references stay as written.
std::u16string UnescapeMarkup(const char16_t* text, int length, std::uint32_t flags);
// Wraps text in a CDATA section, splitting every "]]>".
std::u16string WrapCdataSection(const char16_t* text);
