#pragma once
// Encoding names, the UTF character routines and the search for a declared
// encoding. Everything here works on its arguments and constant tables only,
// so it may run on any thread.
#include <cstdint>
#include <string>

// Code pages with a fixed role besides the system's numbers.
inline constexpr int kCodePageAnsi = 0;       // the system's ANSI code page
inline constexpr int kCodePageUtf16Le = 1200;  // UTF-16 units in memory
inline constexpr int kCodePageUtf16Be = 1201;
inline constexpr int kCodePageUtf8 = 65001;
inline constexpr int kCodePageUtf32 = 65005;   // 32-bit values in memory order

// The code page of an encoding name: 0 for an empty name, 65005 for a name
// beginning with "UTF-32" (case-sensitive), -1 for an unknown name or one of
// 100 units or more. Other names match the table ignoring ASCII case.
int EncodingNameToCodePage(const char16_t* name);

// True for the code pages whose conversion from UTF-16 reports no loss.
bool CodePageWithoutLossCheck(int codePage);

// True for the multi-byte code pages whose chunks may cut a character.
bool IsMultiByteCodePage(int codePage);

// Lenient UTF-8 test over length bytes, stopping early at a zero byte.
// nonAsciiCount (may be null) counts the sequences begun by bytes >= 0x80;
// cutAtEnd (may be null) tells whether a failing sequence ran into the end.
bool IsValidUtf8(const char* text, int length, int* nonAsciiCount, bool* cutAtEnd);

// Decodes one character at *cursor (advanced past it) before end; -1 for a
// malformed or cut sequence. Lenient: over-long forms, surrogates and values
// above U+10FFFF pass, and any byte >= 0x80 continues a sequence.
int DecodeUtf8Char(const char** cursor, const char* end);

// Decodes one character at *cursor: a surrogate followed by any unit but 0
// makes one pair; a surrogate at the end or before 0 gives -1.
int DecodeUtf16Char(const char16_t** cursor, const char16_t* end);

// Stores the UTF-8 form of codePoint at out[*count] (out null: counts only)
// and advances *count by its length (1 to 4).
void AppendUtf8Char(std::uint32_t codePoint, char* out, int* count);

// Swaps the two bytes of each of count units in place.
void SwapByteOrder16(char16_t* units, int count);

// The encoding named by an XML declaration at the very start of text, or by
// an HTML head's meta Content-Type; empty when none is declared.
std::u16string DetectDeclaredEncoding(const std::u16string& text);
