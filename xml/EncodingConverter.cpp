/*
 * Converts a buffer between named encodings and finds where a chunk's end splits a character.
 * Convert counts the units needed when dest is null and otherwise fills up to capacity. UTF-32 is
 * handled character by character; when one side is UTF-16 a single platform call does the work,
 * and other pairs pass through a UTF-16 buffer. FindCutLength reads the trailing units of UTF-16
 * and UTF-8 sources. For other multi-byte code pages it compares tails converted alone against the
 * whole conversion.
 */
#include "xml/EncodingConverter.h"

#include <cstring>
#include <vector>

#include "platform/text/CodePage.h"
#include "xml/XmlEncoding.h"
#include "xml/XmlTokenCursor.h"

namespace {

// Tails of 1 to 40 bytes are probed, and each is converted into at most 80 units.
constexpr int kProbeTails = 40;
constexpr int kProbeCapacity = 80;

int CodePageOf(const std::u16string& name) {
  const int codePage = EncodingNameToCodePage(name.c_str());
  return codePage == -1 ? kCodePageAnsi : codePage;
}

// Values are loaded and stored through memcpy: file buffers carry no
// alignment promise.
std::uint32_t LoadU32(const void* base, int i) {
  std::uint32_t v;
  std::memcpy(&v, static_cast<const char*>(base) + 4 * static_cast<size_t>(i), 4);
  return v;
}

void StoreU32(void* base, int i, std::uint32_t v) {
  std::memcpy(static_cast<char*>(base) + 4 * static_cast<size_t>(i), &v, 4);
}

// Converts bytes of the tail of a source alone into out (capacity units).
int ConvertPiece(const std::u16string& fromName, const char* bytes, int length, char16_t* out,
                 int capacity) {
  // A separate converter leaves this one's capacity, toName and usedDefaultChar untouched.
  EncodingConverter piece(fromName.c_str(), bytes, length);
  piece.capacity = capacity;
  return piece.Convert(out, u"UTF-16");
}

}  // namespace

EncodingConverter::EncodingConverter(const char16_t* fromName, const void* source,
                                     int sourceLength)
    : fromName(fromName ? fromName : u""), source(source), sourceLength(sourceLength) {}

// Capacity is read on entry and then replaced by the result, so converting twice with one object
// needs it set again. An empty or null source gives 0.
int EncodingConverter::Convert(void* dest, const char16_t* newToName) {
  if (newToName) toName = newToName;
  const int to = CodePageOf(toName);
  const int from = CodePageOf(fromName);
  usedDefaultChar = 0;
  if (!dest) capacity = 0;
  int count = 0;
  if (sourceLength > 0 && source) {
    if (from == kCodePageUtf32) count = ConvertFromUtf32(dest, to);
    else if (to == kCodePageUtf32) count = ConvertToUtf32(dest, from);
    else count = ConvertWithSystem(dest, from, to);
  }
  capacity = count;
  return count;
}

int EncodingConverter::ConvertFromUtf32(void* dest, int to) {
  // Only UTF-8 and UTF-16 are produced from UTF-32; any other target gives 0.
  if (to != kCodePageUtf8 && to != kCodePageUtf16Le) return 0;
  int count = 0;
  for (int i = 0; i < sourceLength; ++i) {
    const std::uint32_t value = LoadU32(source, i);
    if (to == kCodePageUtf8) {
      char bytes[4];
      int n = 0;
      AppendUtf8Char(value, bytes, &n);
      if (dest) {
        // Stops before a character that would not fit whole: with capacity 5, 3 bytes written and
        // a 3-byte character next, the result is 3.
        if (count + n > capacity) break;
        std::memcpy(static_cast<char*>(dest) + count, bytes, static_cast<size_t>(n));
      }
      count += n;
    } else {
      char16_t units[2];
      int n = 0;
      AppendUtf16Char(static_cast<int>(value), units, &n);
      if (dest) {
        if (count + n > capacity) break;
        std::memcpy(static_cast<char16_t*>(dest) + count, units, sizeof(char16_t) * static_cast<size_t>(n));
      }
      count += n;
    }
  }
  return count;
}

int EncodingConverter::ConvertToUtf32(void* dest, int from) {
  int count = 0;
  auto store = [&](int value) {
    if (dest) {
      // A full buffer stops the loop, and a decoded -1 is stored as '?'. Sources other than UTF-16
      // and UTF-8 give 0.
      if (count >= capacity) return false;
      StoreU32(dest, count, static_cast<std::uint32_t>(value == -1 ? '?' : value));
    }
    ++count;
    return true;
  };
  if (from == kCodePageUtf16Le) {
    const auto* p = static_cast<const char16_t*>(source);
    const char16_t* end = p + sourceLength;
    while (p < end && store(DecodeUtf16Char(&p, end))) {
    }
  } else if (from == kCodePageUtf8) {
    const auto* p = static_cast<const char*>(source);
    const char* end = p + sourceLength;
    while (p < end && store(DecodeUtf8Char(&p, end))) {
    }
  }
  return count;
}

int EncodingConverter::ConvertWithSystem(void* dest, int from, int to) {
  const int room = dest ? capacity : 0;
  // usedDefaultChar is reported only for code pages that allow the loss check.
  std::int32_t* lossFlag = CodePageWithoutLossCheck(to) ? nullptr : &usedDefaultChar;
  if (from == kCodePageUtf16Le) {
    return platform::Utf16ToMultiByte(to, static_cast<const char16_t*>(source), sourceLength,
                                      static_cast<char*>(dest), room, lossFlag);
  }
  if (to == kCodePageUtf16Le) {
    return platform::MultiByteToUtf16(from, static_cast<const char*>(source), sourceLength,
                                      static_cast<char16_t*>(dest), room);
  }
  // When neither side is UTF-16, the source is decoded into one unit per source byte and then
  // encoded; if the first step gives 0, the whole conversion gives 0.
  std::vector<char16_t> wide(static_cast<size_t>(sourceLength));
  const int units = platform::MultiByteToUtf16(from, static_cast<const char*>(source),
                                               sourceLength, wide.data(), sourceLength);
  if (units == 0) return 0;
  return platform::Utf16ToMultiByte(to, wide.data(), units, static_cast<char*>(dest), room,
                                    lossFlag);
}

bool EncodingConverter::FindCutLength(int* cutLength) {
  *cutLength = 0;
  if (sourceLength <= 0 || !source) return true;
  int from = EncodingNameToCodePage(fromName.c_str());
  // For UTF-16 the cut is counted in bytes, so a trailing high surrogate gives 2.
  if (from == kCodePageUtf16Le) {
    // Only a high surrogate waits for its partner in the next chunk.
    const char16_t last = static_cast<const char16_t*>(source)[sourceLength - 1];
    if (last >= 0xD800 && last <= 0xDBFF) *cutLength = 2;
    return true;
  }
  if (from == kCodePageUtf8) {
    // Back over at most three continuation bytes to the lead byte, whose
    // value tells the sequence's length.
    const auto* bytes = static_cast<const unsigned char*>(source);
    int lead = sourceLength - 1;
    while (lead > sourceLength - 4 && lead > 0 && (bytes[lead] & 0xC0) == 0x80) --lead;
    const unsigned b = bytes[lead];
    // A value below 0xC0 is ASCII, or a continuation byte with no lead within reach; neither is
    // cut.
    if (b < 0xC0) return true;
    const int need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
    const int have = sourceLength - lead;
    if (have < need) *cutLength = have;
    return true;
  }
  // An unknown name converts with the ANSI code page, so it is probed as one.
  if (from == -1 || from == kCodePageAnsi) from = platform::AnsiCodePage();
  // Single-byte code pages never split a character.
  if (!IsMultiByteCodePage(from)) return true;
  return ProbeMultiByteCut(cutLength);
}

// Looks near the end for a split point at which the two sides converted apart
// give the same text as converted together, and gives back what follows it.
bool EncodingConverter::ProbeMultiByteCut(int* cutLength) {
  // The whole source is converted at two units per byte for comparison, which leaves toName as
  // UTF-16 and capacity at the result. A tail whose own conversion equals the end of the whole one
  // counts as a match. From the third match on, each split j of that tail is tried, and the first
  // split whose halves convert to the tail gives a cut of k - j bytes.
  const auto* bytes = static_cast<const char*>(source);
  std::vector<char16_t> whole(2 * static_cast<size_t>(sourceLength));
  toName = u"UTF-16";
  capacity = static_cast<int>(whole.size());
  const int w = Convert(whole.data(), nullptr);
  int matchingTails = 0;
  for (int k = 1; k <= kProbeTails && k <= sourceLength; ++k) {
    const char* tailBytes = bytes + sourceLength - k;
    char16_t tail[kProbeCapacity];
    const int t = ConvertPiece(fromName, tailBytes, k, tail, kProbeCapacity);
    if (t == 0 || t > w) continue;
    if (std::memcmp(tail, whole.data() + (w - t), sizeof(char16_t) * static_cast<size_t>(t)) != 0) continue;
    if (++matchingTails <= 2) continue;
    for (int j = 1; j < k; ++j) {
      char16_t split[kProbeCapacity];
      const int a = ConvertPiece(fromName, tailBytes, j, split, kProbeCapacity);
      if (a == 0) continue;
      const int b = ConvertPiece(fromName, tailBytes + j, k - j, split + a, kProbeCapacity - a);
      if (b != 0 && a + b == t &&
          std::memcmp(split, tail, sizeof(char16_t) * static_cast<size_t>(t)) == 0) {
        *cutLength = k - j;
        return true;
      }
    }
  }
  // No tail within 40 bytes, or within the source length, gave such a split.
  return false;
}
