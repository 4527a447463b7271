/*
 * Converts between UTF-16 and Windows-numbered code pages on top of iconv, with the ANSI code page
 * a process-wide setting. UTF-8 uses the Utf8Decoder in one direction and a hand-written encoder
 * in the other. Every other code page is looked up in a table of iconv names and converted by a
 * per-thread cached descriptor. RunIconv drives each conversion into a Sink, which writes into the
 * caller's buffer or, when capacity is 0, into a scratch buffer that only counts. Results follow
 * the Windows convention: a count on success, or 0 with the last error set.
 */
#include "platform/text/CodePage.h"

#include <iconv.h>

#include <array>
#include <atomic>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/text/LastError.h"
#include "platform/text/Utf8Decoder.h"

namespace platform {
namespace {

// The code page that kCodePageAnsi resolves to; it is changed only through SetAnsiCodePage and
// read and written alone with relaxed ordering.
std::atomic<int> gAnsiCodePage{936};

struct CodePageRow {
  int codePage;
  const char* iconvName;
};

// Windows code page numbers and the glibc converters that match them.
// Code pages glibc lacks (most Mac forms, HZ, ISCII, ...) are absent.
constexpr CodePageRow kCodePages[] = {
    {37, "IBM037"},         {154, "PT154"},          {437, "CP437"},
    {500, "IBM500"},        {708, "ASMO-708"},       {737, "CP737"},
    {775, "CP775"},         {850, "CP850"},          {852, "CP852"},
    {855, "CP855"},         {857, "CP857"},          {858, "CP858"},
    {860, "CP860"},         {861, "CP861"},          {862, "CP862"},
    {863, "CP863"},         {864, "CP864"},          {865, "CP865"},
    {866, "CP866"},         {869, "CP869"},          {874, "CP874"},
    {875, "IBM875"},        {932, "CP932"},          {936, "CP936"},
    {949, "CP949"},         {950, "CP950"},          {1026, "IBM1026"},
    {1047, "IBM1047"},      {1125, "CP1125"},        {1133, "CP1133"},
    {1250, "CP1250"},       {1251, "CP1251"},        {1252, "CP1252"},
    {1253, "CP1253"},       {1254, "CP1254"},        {1255, "CP1255"},
    {1256, "CP1256"},       {1257, "CP1257"},        {1258, "CP1258"},
    {1361, "JOHAB"},        {10000, "MACINTOSH"},    {10007, "MAC-CYRILLIC"},
    {10017, "MAC-UK"},      {10029, "MAC-CENTRALEUROPE"}, {10079, "MAC-IS"},
    {20000, "EUC-TW"},      {20127, "ASCII"},        {20866, "KOI8-R"},
    {20932, "EUC-JP"},      {20936, "EUC-CN"},       {20949, "EUC-KR"},
    {21866, "KOI8-U"},      {28591, "ISO-8859-1"},   {28592, "ISO-8859-2"},
    {28593, "ISO-8859-3"},  {28594, "ISO-8859-4"},   {28595, "ISO-8859-5"},
    {28596, "ISO-8859-6"},  {28597, "ISO-8859-7"},   {28598, "ISO-8859-8"},
    {28599, "ISO-8859-9"},  {28603, "ISO-8859-13"},  {28605, "ISO-8859-15"},
    {38598, "ISO-8859-8"},  {50220, "ISO-2022-JP"},  {50221, "ISO-2022-JP"},
    {50222, "ISO-2022-JP"}, {50225, "ISO-2022-KR"},  {51932, "EUC-JP"},
    {51936, "EUC-CN"},      {51949, "EUC-KR"},       {54936, "GB18030"},
    {65000, "UTF-7"},
};

// iconv is asked for UTF-16 in the machine's byte order, so its units match char16_t and the
// caller's arrays can be passed as bytes directly.
constexpr const char* kUtf16Native =
    std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

// One iconv descriptor; closed with its owner.
class IconvHandle {
 public:
  IconvHandle(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~IconvHandle() {
    if (valid()) iconv_close(cd_);
  }
  IconvHandle(const IconvHandle&) = delete;
  IconvHandle& operator=(const IconvHandle&) = delete;
  // iconv_open reports failure as (iconv_t)-1, not as null.
  bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return cd_; }
  // Calling iconv with null input and output returns the descriptor to its initial shift state.
  void ResetState() { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }

 private:
  iconv_t cd_;
};

// Opening a converter costs far more than a short conversion; each thread
// keeps the descriptors it used, keyed by code page and direction.
struct CachedHandle {
  int codePage;
  bool toUtf16;
  std::unique_ptr<IconvHandle> handle;
};

IconvHandle* Handle(int codePage, bool toUtf16) {
  thread_local std::vector<CachedHandle> cache;
  for (CachedHandle& entry : cache) {
    if (entry.codePage == codePage && entry.toUtf16 == toUtf16) {
      // Reused descriptors are reset first, so shift state left by an earlier conversion,
      // including a failed one, does not carry over.
      entry.handle->ResetState();
      return entry.handle.get();
    }
  }
  const char* name = IconvNameForCodePage(codePage);
  // Code pages missing from the table, and converters that fail to open, give null and are not
  // cached, so each later call tries again.
  if (!name) return nullptr;
  auto handle = toUtf16 ? std::make_unique<IconvHandle>(kUtf16Native, name)
                        : std::make_unique<IconvHandle>(name, kUtf16Native);
  if (!handle->valid()) return nullptr;
  // Each thread keeps at most 16 descriptors and drops the oldest inserted one first, regardless
  // of use.
  if (cache.size() >= 16) cache.erase(cache.begin());
  cache.push_back({codePage, toUtf16, std::move(handle)});
  // Each handle has its own allocation, so the pointer survives vector growth until that entry is
  // erased.
  return cache.back().handle.get();
}

int ResolveAnsi(int codePage) { return codePage == kCodePageAnsi ? AnsiCodePage() : codePage; }

// Collects output either into the caller's buffer or, when measuring, into a
// scratch buffer that is counted and reused.
class Sink {
 public:
  // Capacity 0 means measuring: output goes into scratch and only its length counts.
  Sink(char* dest, size_t capacity) : dest_(dest), capacity_(capacity), measuring_(capacity == 0) {}
  char* out() { return measuring_ ? scratch_.data() + scratchUsed_ : dest_ + used_; }
  size_t room() const { return measuring_ ? scratch_.size() - scratchUsed_ : capacity_ - used_; }
  void Advance(size_t n) {
    if (measuring_) scratchUsed_ += n;
    else used_ += n;
  }
  // Makes room; false when the caller's buffer is full.
  bool Drain() {
    // While measuring, the scratch is counted as used and reused from its start. A caller's buffer
    // cannot grow, so Drain fails.
    if (!measuring_) return false;
    used_ += scratchUsed_;
    scratchUsed_ = 0;
    return true;
  }
  bool Put(const void* bytes, size_t n) {
    // Put writes all n bytes or nothing.
    if (room() < n && !Drain()) return false;
    std::memcpy(out(), bytes, n);
    Advance(n);
    return true;
  }
  size_t total() const { return used_ + scratchUsed_; }

 private:
  char* dest_;
  size_t capacity_;
  bool measuring_;
  size_t used_ = 0;
  std::array<char, 8192> scratch_{};
  size_t scratchUsed_ = 0;
};

// Runs one iconv conversion. onInvalid handles EILSEQ/EINVAL: given the
// remaining input, it writes a substitute and returns the bytes to skip.
template <typename OnInvalid>
bool RunIconv(IconvHandle& cd, const char* in, size_t inLeft, Sink& sink, OnInvalid onInvalid) {
  char* input = const_cast<char*>(in);
  // Once the input is used up, iconv is called once more with null input to flush any closing
  // shift sequence; flushed records that this call is due.
  bool flushed = false;
  while (true) {
    char* out = sink.out();
    size_t outLeft = sink.room();
    const size_t before = outLeft;
    size_t r = inLeft ? iconv(cd.get(), &input, &inLeft, &out, &outLeft)
                      : iconv(cd.get(), nullptr, nullptr, &out, &outLeft);
    // errno is read right after iconv, before any other call can change it.
    const int err = errno;
    // Output is counted even when iconv fails, since it may convert part of the input before it
    // stops.
    sink.Advance(before - outLeft);
    if (r != static_cast<size_t>(-1)) {
      if (inLeft == 0 && flushed) return true;
      if (inLeft == 0) flushed = true;
      continue;
    }
    // E2BIG means the output is full. While measuring, the scratch is drained and conversion
    // resumes; with a caller's buffer the conversion fails.
    if (err == E2BIG) {
      if (!sink.Drain()) return false;
      continue;
    }
    // EILSEQ marks an invalid sequence and EINVAL an incomplete one at the end of the input. Both
    // are substituted and skipped; a skip of 0 means the substitute did not fit.
    if (err == EILSEQ || err == EINVAL) {
      const size_t skip = onInvalid(input, inLeft, sink);
      if (skip == 0) return false;
      input += skip;
      inLeft -= skip;
      // After a skip, the following bytes are read from the initial shift state.
      cd.ResetState();
      continue;
    }
    return false;
  }
}

// Any failure, and any count too large for an int, give 0 with kErrorInsufficientBuffer.
int Finish(size_t total, bool ok) {
  if (!ok) {
    SetLastError(kErrorInsufficientBuffer);
    return 0;
  }
  if (total > static_cast<size_t>(INT_MAX)) {
    SetLastError(kErrorInsufficientBuffer);
    return 0;
  }
  return static_cast<int>(total);
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Encodes by hand; a lone surrogate becomes U+FFFD, 3 bytes. With capacity 0 it only counts.
int Utf16ToUtf8Bytes(const char16_t* source, int sourceLength, char* dest, int capacity) {
  size_t total = 0;
  const bool measuring = capacity == 0;
  for (int i = 0; i < sourceLength; ++i) {
    uint32_t c = source[i];
    if (IsHighSurrogate(source[i]) && i + 1 < sourceLength && IsLowSurrogate(source[i + 1])) {
      // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written as 4 bytes.
      c = 0x10000 + ((c - 0xD800) << 10) + (source[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    char bytes[4];
    size_t n;
    if (c < 0x80) {
      bytes[0] = static_cast<char>(c); n = 1;
    } else if (c < 0x800) {
      bytes[0] = static_cast<char>(0xC0 | (c >> 6));
      bytes[1] = static_cast<char>(0x80 | (c & 0x3F)); n = 2;
    } else if (c < 0x10000) {
      bytes[0] = static_cast<char>(0xE0 | (c >> 12));
      bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      bytes[2] = static_cast<char>(0x80 | (c & 0x3F)); n = 3;
    } else {
      bytes[0] = static_cast<char>(0xF0 | (c >> 18));
      bytes[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      bytes[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      bytes[3] = static_cast<char>(0x80 | (c & 0x3F)); n = 4;
    }
    if (!measuring) {
      // If a character's bytes do not fit, the whole call returns 0, although earlier bytes are
      // already in dest.
      if (static_cast<size_t>(capacity) - total < n) return Finish(0, false);
      std::memcpy(dest + total, bytes, n);
    }
    total += n;
  }
  return Finish(total, true);
}

}  // namespace

int AnsiCodePage() { return gAnsiCodePage.load(std::memory_order_relaxed); }

void SetAnsiCodePage(int codePage) { gAnsiCodePage.store(codePage, std::memory_order_relaxed); }

const char* IconvNameForCodePage(int codePage) {
  // The ANSI alias is resolved first, so the table is searched for the real code page.
  codePage = ResolveAnsi(codePage);
  for (const CodePageRow& row : kCodePages) {
    if (row.codePage == codePage) return row.iconvName;
  }
  return nullptr;
}

int MultiByteToUtf16(int codePage, const char* source, int sourceLength, char16_t* dest,
                     int capacity) {
  codePage = ResolveAnsi(codePage);
  // A sourceLength of 0 or less, including -1, is refused as an invalid parameter.
  if (!source || sourceLength <= 0 || capacity < 0 || (capacity > 0 && !dest)) {
    SetLastError(kErrorInvalidParameter);
    return 0;
  }
  // UTF-8 bypasses iconv; a decoder result of SIZE_MAX is treated as failure.
  if (codePage == kCodePageUtf8) {
    const size_t n = DecodeUtf8ToUtf16(source, static_cast<size_t>(sourceLength),
                                       capacity ? dest : nullptr, static_cast<size_t>(capacity));
    return Finish(n, n != SIZE_MAX);
  }
  IconvHandle* cd = Handle(codePage, true);
  if (!cd) {
    SetLastError(kErrorInvalidParameter);
    return 0;
  }
  // The sink counts bytes, so the capacity in UTF-16 units is doubled here and the total is halved
  // at the end. For example, 10 units allow 20 bytes.
  Sink sink(reinterpret_cast<char*>(dest), static_cast<size_t>(capacity) * 2);
  const bool ok = RunIconv(*cd, source, static_cast<size_t>(sourceLength), sink,
                           [](const char*, size_t, Sink& s) -> size_t {
                             const char16_t replacement = 0xFFFD;
                             return s.Put(&replacement, 2) ? 1 : 0;
                           });
  return Finish(sink.total() / 2, ok);
}

int Utf16ToMultiByte(int codePage, const char16_t* source, int sourceLength, char* dest,
                     int capacity, int32_t* usedDefault) {
  codePage = ResolveAnsi(codePage);
  if (!source || sourceLength <= 0 || capacity < 0 || (capacity > 0 && !dest)) {
    SetLastError(kErrorInvalidParameter);
    return 0;
  }
  // The UTF-8 path writes U+FFFD for lone surrogates and never touches usedDefault.
  if (codePage == kCodePageUtf8) return Utf16ToUtf8Bytes(source, sourceLength, dest, capacity);
  IconvHandle* cd = Handle(codePage, false);
  if (!cd) {
    SetLastError(kErrorInvalidParameter);
    return 0;
  }
  Sink sink(dest, static_cast<size_t>(capacity));
  // iconv reads the UTF-16 input as bytes, twice sourceLength of them.
  const bool ok = RunIconv(*cd, reinterpret_cast<const char*>(source),
                           static_cast<size_t>(sourceLength) * 2, sink,
                           [usedDefault](const char* at, size_t left, Sink& s) -> size_t {
                             // Each character the code page cannot hold becomes '?'. usedDefault
                             // is only ever set here, never cleared.
                             if (usedDefault) *usedDefault = 1;
                             if (!s.Put("?", 1)) return 0;
                             char16_t unit[2];
                             // When at least 4 bytes remain, two units are read so that a
                             // surrogate pair is skipped as one character with one '?'. For
                             // example, U+1F600 into CP1252 gives one '?' and skips 4 bytes.
                             std::memcpy(unit, at, left >= 4 ? 4 : 2);
                             const bool pair = left >= 4 && IsHighSurrogate(unit[0]) &&
                                               IsLowSurrogate(unit[1]);
                             return pair ? 4 : 2;
                           });
  // Here the count is in bytes, since the target is a byte encoding.
  return Finish(sink.total(), ok);
}

}  // namespace platform
