#pragma once
// Result markup: a sequence of empty-element entries, each named by what
// happened, in which the document records parse and file events.
#include <cstdint>
#include <string>

inline constexpr std::uint32_t XRF_COUNT = 0x1;     // number attribute "count"
inline constexpr std::uint32_t XRF_TYPE = 0x2;      // text attribute "type"
inline constexpr std::uint32_t XRF_N = 0x4;         // number attribute "n"
inline constexpr std::uint32_t XRF_ENCODING = 0x8;  // text attribute "encoding"
inline constexpr std::uint32_t XRF_LENGTH = 0x10;   // number attribute "length"
inline constexpr std::uint32_t XRF_UPDATE = 0x20;   // set attributes on the first entry of that name
inline constexpr std::uint32_t XRF_MSG = 0x40;      // text attribute "msg"

// A result text takes no further entries once it holds this many characters.
inline constexpr std::size_t kResultTextLimit = 1000;

// Appends one entry to target (nothing once target has kResultTextLimit
// characters). text may be null (no text attribute); number -1 without a
// number flag and number2 -1 write no number attribute.
void AppendResultEntry(std::u16string* target, const char16_t* name, const char16_t* text,
                       std::uint32_t flags, int number, int number2);
