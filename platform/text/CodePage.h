#pragma once
// Conversion between UTF-16 and code pages named by their Windows number,
// with Windows' observable behaviour: an invalid byte sequence becomes
// U+FFFD, a character the code page lacks becomes '?' and sets the
// used-default flag, and a code page the system does not know converts
// nothing. Safe on any thread.
#include <cstdint>

namespace platform {

constexpr int kCodePageAnsi = 0;  // stands for AnsiCodePage()
constexpr int kCodePageUtf16 = 1200;
constexpr int kCodePageUtf16BigEndian = 1201;
constexpr int kCodePageUtf8 = 65001;

// The system's ANSI code page: 936 (Simplified Chinese) unless a test set
// another one. Process-wide.
int AnsiCodePage();
void SetAnsiCodePage(int codePage);

// The iconv name of a code page, or null when the system does not know it.
// 0 stands for the ANSI code page. The UTF-16 and UTF-32 code pages are not
// byte code pages and have no name here.
const char* IconvNameForCodePage(int codePage);

// Bytes to UTF-16 (MultiByteToWideChar). With capacity 0 (dest ignored)
// returns the units needed; otherwise writes into dest and returns the
// units written. Returns 0 and sets the last error when the code page is
// unknown (87), the source is empty (87) or dest is too small (122).
int MultiByteToUtf16(int codePage, const char* source, int sourceLength,
                     char16_t* dest, int capacity);

// UTF-16 to bytes (WideCharToMultiByte). Same measuring and failures as
// above; a character without an equivalent (an unpaired surrogate included)
// is written as '?' and sets *usedDefault when usedDefault is not null.
int Utf16ToMultiByte(int codePage, const char16_t* source, int sourceLength,
                     char* dest, int capacity, int32_t* usedDefault);

}  // namespace platform
