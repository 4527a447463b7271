#pragma once
// Converts a buffer from one named encoding to another, set up on the stack
// for one source. Sources and destinations are counted in their own units:
// bytes for a code page, 16-bit units for UTF-16 (1200), 32-bit values for
// UTF-32 (65005). Unknown names stand for the ANSI code page.
#include <cstdint>
#include <string>

class EncodingConverter {
 public:
  EncodingConverter(const char16_t* fromName, const void* source, int sourceLength);

  // Converts the source into dest (at most capacity units) and returns the
  // units written; with dest null returns the units needed. toName null keeps
  // the current target. Sets capacity to the result and usedDefaultChar when
  // a character had no equivalent. 0 when the system refuses the conversion.
  int Convert(void* dest, const char16_t* toName);

  // How many bytes at the end of the source belong to a character that the
  // source's end cuts. False when a multi-byte source shows no safe end
  // within its last 40 bytes.
  bool FindCutLength(int* cutLength);

  std::u16string toName;
  std::u16string fromName;
  const void* source;
  int sourceLength;
  int capacity = 0;
  std::int32_t usedDefaultChar = 0;

 private:
  int ConvertFromUtf32(void* dest, int to);
  int ConvertToUtf32(void* dest, int from);
  int ConvertWithSystem(void* dest, int from, int to);
  bool ProbeMultiByteCut(int* cutLength);
};
