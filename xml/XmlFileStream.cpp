#include "xml/XmlFileStream.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/text/LastError.h"
#include "platform/text/MemoryPages.h"
#include "xml/EncodingConverter.h"
#include "xml/XmlEncoding.h"
#include "xml/XmlFlags.h"
#include "xml/XmlResultMarkup.h"

namespace {

constexpr std::uint32_t kModeFlags = XDF_READ_FILE | XDF_WRITE_FILE | XDF_APPEND_FILE;
constexpr std::uint32_t kUtf16Flags = XDF_UTF16LE | XDF_UTF16BE;
constexpr std::uint32_t kMarkFlags = XDF_UTF16LE | XDF_UTF8_BOM | XDF_UTF16BE;
constexpr int kDetectionBytes = 1024;
constexpr size_t kMessageLimit = 100;  // the system's text must fit with its NUL

struct ByteOrderMark {
  unsigned char bytes[3];
  int length;
  const char16_t* encoding;
  std::uint32_t flag;
};

// Scanned in this order.
constexpr ByteOrderMark kMarks[] = {
    {{0xEF, 0xBB, 0xBF}, 3, u"UTF-8", XDF_UTF8_BOM},
    {{0xFF, 0xFE, 0}, 2, u"UTF-16LE", XDF_UTF16LE},
    {{0xFE, 0xFF, 0}, 2, u"UTF-16BE", XDF_UTF16BE},
};

// Encodings of 16- or 32-bit units cannot describe the bytes of an 8-bit
// file: such a name, declared or handed in, is not taken for one.
bool IsWideEncoding(const std::u16string& name) {
  switch (EncodingNameToCodePage(name.c_str())) {
    case kCodePageUtf16Le:
    case kCodePageUtf16Be:
    case 12000:
    case 12001:
    case kCodePageUtf32:
      return true;
    default:
      return false;
  }
}

// The index of the first zero unit, or count. Zero units are rare: the scan
// tests blocks of units without branching inside a block.
int FirstZero(const char* bytes, int count) {
  const void* zero = std::memchr(bytes, 0, static_cast<size_t>(count));
  return zero ? static_cast<int>(static_cast<const char*>(zero) - bytes) : count;
}

int FirstZero(const char16_t* units, int count) {
  constexpr int kBlock = 32;
  int i = 0;
  for (; i + kBlock <= count; i += kBlock) {
    bool anyZero = false;
    for (int k = 0; k < kBlock; ++k) anyZero |= units[i + k] == 0;
    if (anyZero) break;
  }
  while (i < count && units[i] != 0) ++i;
  return i;
}

// Removes the zero units of a chunk, keeping the order of the others. Where
// the removal moved units, remembers the file position (in units) of the last
// kept ones, so that a cut found in the kept units maps back to the file.
template <typename Unit>
int RemoveZeroUnits(Unit* units, int count, XmlFileStream::KeptUnits& kept) {
  int out = FirstZero(units, count);
  kept.firstMoved = out;
  for (int i = out; i < count; ++i) {
    if (units[i] == Unit{0}) continue;
    kept.rawIndex[static_cast<size_t>(out) % XmlFileStream::KeptUnits::kTail] = i;
    units[out++] = units[i];
  }
  return count - out;
}

}  // namespace

bool XmlFileStream::Open(const char16_t* fileName, std::uint32_t modeFlags) {
  results.clear();
  flags = modeFlags;
  const char* mode = (flags & XDF_APPEND_FILE) ? "ab" : (flags & XDF_WRITE_FILE) ? "wb" : "rb";
  if (!file.Open(fileName ? fileName : u"", mode)) return RecordFileError();
  unitSize = 1;
  fileSize = 0;  // measured again below in read and append modes
  int markLength = 0;
  bool ok = true;
  if (flags & XDF_READ_FILE) ok = OpenForReading(markLength);
  else if (flags & XDF_WRITE_FILE) ok = OpenForWriting(markLength);
  if (!ok) {
    file.Close();
    return false;
  }
  filePos = (flags & XDF_APPEND_FILE) ? fileSize : markLength;
  if (markLength != 0) AppendResultEntry(&results, u"bom", nullptr, 0, -1, -1);
  return true;
}

bool XmlFileStream::MeasureFile() {
  // Leaves the file positioned at its end.
  if (!file.Seek(0, platform::TextFile::Origin::End)) return RecordFileError();
  const std::int64_t size = file.Tell();
  if (size < 0) return RecordFileError();
  if (size > kMaxFileSize) {
    platform::SetLastError(platform::kErrorFileTooLarge);
    return RecordFileError();
  }
  fileSize = static_cast<int>(size);
  return true;
}

bool XmlFileStream::OpenForReading(int& markLength) {
  if (!MeasureFile()) return false;
  if (!file.Seek(0, platform::TextFile::Origin::Begin)) return RecordFileError();
  const int n = std::min(fileSize, kDetectionBytes);
  if (n == 0) return true;
  unsigned char head[kDetectionBytes];
  if (!file.Read(head, static_cast<size_t>(n))) return RecordFileError();
  flags &= ~kMarkFlags;
  for (const ByteOrderMark& mark : kMarks) {
    if (mark.length > n || std::memcmp(head, mark.bytes, static_cast<size_t>(mark.length)) != 0) continue;
    flags |= mark.flag;
    if (mark.length == 2) unitSize = 2;
    encoding = mark.encoding;
    markLength = mark.length;
    break;
  }
  if (n > markLength && !file.Seek(markLength, platform::TextFile::Origin::Begin)) {
    return RecordFileError();
  }
  if (markLength == 0) {
    char16_t decoded[kDetectionBytes + 1] = {};
    EncodingConverter converter(u"UTF-8", head, n);
    converter.capacity = kDetectionBytes;
    const int units = converter.Convert(decoded, u"UTF-16");
    std::u16string declared = DetectDeclaredEncoding(std::u16string(decoded, static_cast<size_t>(units)));
    if (!IsWideEncoding(declared)) encoding = std::move(declared);
  }
  if (encoding.empty() && head[0] == '<') encoding = u"UTF-8";
  return true;
}

bool XmlFileStream::OpenForWriting(int& markLength) {
  if ((flags & XDF_APPEND_FILE) && !MeasureFile()) return false;
  for (const ByteOrderMark& mark : kMarks) {
    if (!(flags & mark.flag)) continue;
    if (mark.length == 2) unitSize = 2;
    encoding = mark.encoding;
    if (fileSize == 0) {
      if (!file.Write(mark.bytes, static_cast<size_t>(mark.length))) return RecordFileError();
      markLength = mark.length;
    }
    break;
  }
  return true;
}

bool XmlFileStream::Close() {
  if (!file.IsOpen()) return false;
  if (!file.Close()) RecordFileError();
  flags &= ~kModeFlags;
  return true;
}

bool XmlFileStream::RecordFileError() {
  const std::uint32_t code = platform::LastError();
  std::u16string message = platform::SystemMessage(code);
  if (message.size() >= kMessageLimit) message.clear();
  const size_t lineEnd = message.find_first_of(u"\r\n");
  if (lineEnd != std::u16string::npos) message.resize(lineEnd);
  AppendResultEntry(&results, u"file_error", message.c_str(), XRF_MSG | XRF_N,
                    static_cast<int>(code), -1);
  return false;
}

bool XmlFileStream::ReadUnits(void* buffer) {
  if (!file.Read(buffer, static_cast<size_t>(chunkBytes))) return RecordFileError();
  unitCount = chunkBytes / unitSize;
  filePos += chunkBytes;
  AppendResultEntry(&results, u"read", encoding.c_str(), XRF_ENCODING | XRF_LENGTH, unitCount, -1);
  const int removed = unitSize == 2 ? RemoveZeroUnits(static_cast<char16_t*>(buffer), unitCount, kept_)
                                    : RemoveZeroUnits(static_cast<char*>(buffer), unitCount, kept_);
  if (removed != 0) {
    AppendResultEntry(&results, u"nulls_removed", nullptr, XRF_COUNT, removed, -1);
    unitCount -= removed;
  }
  if (unitSize == 2 && (flags & XDF_UTF16BE)) {
    SwapByteOrder16(static_cast<char16_t*>(buffer), unitCount);
    AppendResultEntry(&results, u"endian_swap", nullptr, 0, -1, -1);
  }
  return true;
}

void XmlFileStream::HoldBackCut(const void* chunk) {
  // UTF-16 units are in memory order by now, whichever order the file has.
  EncodingConverter converter(unitSize == 2 ? u"UTF-16" : encoding.c_str(), chunk, unitCount);
  int cut = 0;
  if (!converter.FindCutLength(&cut)) {
    AppendResultEntry(&results, u"truncation_error", encoding.empty() ? u"ANSI" : encoding.c_str(),
                      XRF_ENCODING, -1, -1);
    return;
  }
  const int cutUnits = cut / unitSize;
  if (cutUnits == 0 || cutUnits > unitCount) return;
  // The bytes to give back run from the first unit given back to the end of
  // what was read, zero units removed from among them included.
  const int firstGiven = unitCount - cutUnits;
  int rawIndex = firstGiven;
  if (firstGiven >= kept_.firstMoved) {
    if (unitCount - firstGiven > KeptUnits::kTail) return;  // keep the chunk whole
    rawIndex = kept_.rawIndex[static_cast<size_t>(firstGiven) % KeptUnits::kTail];
  }
  // The whole chunk may go back: the next chunk is twice as large.
  const int giveBack = chunkBytes - rawIndex * unitSize;
  if (giveBack <= 0 || giveBack > chunkBytes) return;
  if (!file.Seek(filePos - giveBack, platform::TextFile::Origin::Begin)) {
    RecordFileError();  // the chunk stays whole
    return;
  }
  filePos -= giveBack;
  chunkBytes -= giveBack;
  unitCount = firstGiven;
  AppendResultEntry(&results, u"read", nullptr, XRF_UPDATE | XRF_LENGTH, unitCount, -1);
}

bool XmlFileStream::ReadText(std::u16string& out) {
  results.clear();
  if (chunkBytes == 0) {
    AppendResultEntry(&results, u"read", encoding.c_str(), XRF_ENCODING | XRF_LENGTH, 0, -1);
    return true;
  }
  const bool more = chunkBytes < fileSize - filePos;
  if (!more) chunkBytes = fileSize - filePos;
  if (chunkBytes <= 0) {
    chunkBytes = 0;
    AppendResultEntry(&results, u"read", encoding.c_str(), XRF_ENCODING | XRF_LENGTH, 0, -1);
    return true;
  }
  if (flags & kUtf16Flags) return ReadUtf16Text(out, more);
  return ReadByteText(out, more);
}

bool XmlFileStream::ReadUtf16Text(std::u16string& out, bool more) {
  const size_t half = static_cast<size_t>(chunkBytes) / 2;
  out.clear();
  out.reserve(half + half / 100 + 1);
  platform::PrefaultForWriting(out.data(), (half + 1) * sizeof(char16_t));
  // Room for an odd last byte, which the read stores but counts as no unit.
  out.resize(half + 1);
  const bool ok = ReadUnits(out.data());
  if (ok && more) HoldBackCut(out.data());
  out.resize(ok ? static_cast<size_t>(unitCount) : 0);
  return ok;
}

bool XmlFileStream::ReadByteText(std::u16string& out, bool more) {
  if (EncodingNameToCodePage(encoding.c_str()) == kCodePageUtf8) return ReadUtf8Text(out, more);
  auto bytes = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(chunkBytes));
  platform::PrefaultForWriting(bytes.get(), static_cast<size_t>(chunkBytes));
  if (!ReadUnits(bytes.get())) {
    out.clear();
    return false;
  }
  if (encoding.empty()) {
    bool cutAtEnd = false;
    const bool valid = IsValidUtf8(bytes.get(), unitCount, nullptr, &cutAtEnd);
    if (valid || (more && cutAtEnd)) {
      encoding = u"UTF-8";
      AppendResultEntry(&results, u"read", u"UTF-8", XRF_UPDATE | XRF_ENCODING, -1, -1);
    }
    AppendResultEntry(&results, u"utf8_detection", nullptr, 0, -1, -1);
  }
  if (more) HoldBackCut(bytes.get());
  // Wide encodings never reach here (Open and ExchangeEncoding refuse them
  // for 8-bit files); were one to, the bytes must not be read as wide units.
  EncodingConverter converter(IsWideEncoding(encoding) ? u"" : encoding.c_str(), bytes.get(), unitCount);
  // A byte encoding gives at most one UTF-16 unit per byte: convert in one
  // pass into room for that many, and measure first only if that fails.
  out.clear();
  out.reserve(static_cast<size_t>(unitCount));
  platform::PrefaultForWriting(out.data(), static_cast<size_t>(unitCount) * sizeof(char16_t));
  out.resize(static_cast<size_t>(unitCount));
  converter.capacity = unitCount;
  platform::SetLastError(platform::kErrorSuccess);
  int n = unitCount > 0 ? converter.Convert(out.data(), u"UTF-16") : 0;
  if (n == 0 && unitCount > 0 && platform::LastError() == platform::kErrorInsufficientBuffer) {
    n = converter.Convert(nullptr, nullptr);
    out.reserve(static_cast<size_t>(n) + static_cast<size_t>(n) / 100);
    out.resize(static_cast<size_t>(n));
    if (n > 0) {
      converter.capacity = n;
      n = converter.Convert(out.data(), nullptr);
    }
  }
  out.resize(static_cast<size_t>(n));
  AppendResultEntry(&results, u"converted_to", u"UTF-16", XRF_ENCODING | XRF_LENGTH, n, -1);
  return true;
}

// UTF-8 gives at most one UTF-16 unit per byte, so the bytes are read into
// the upper half of the text's own storage and decoded towards its start:
// no separate buffer, and the decoder never overwrites a byte yet to be read.
bool XmlFileStream::ReadUtf8Text(std::u16string& out, bool more) {
  const size_t room = static_cast<size_t>(chunkBytes);
  out.clear();
  out.reserve(room);
  platform::PrefaultForWriting(out.data(), room * sizeof(char16_t));
  out.resize(room);
  char* bytes = reinterpret_cast<char*>(out.data()) + room;
  if (!ReadUnits(bytes)) {
    out.clear();
    return false;
  }
  if (more) HoldBackCut(bytes);
  EncodingConverter converter(encoding.c_str(), bytes, unitCount);
  converter.capacity = static_cast<int>(room);
  platform::SetLastError(platform::kErrorSuccess);
  const int n = unitCount > 0 ? converter.Convert(out.data(), u"UTF-16") : 0;
  out.resize(static_cast<size_t>(n));
  AppendResultEntry(&results, u"converted_to", u"UTF-16", XRF_ENCODING | XRF_LENGTH, n, -1);
  return true;
}

bool XmlFileStream::ReadRest(std::u16string& out) {
  chunkBytes = fileSize - filePos;  // the whole rest is one chunk
  return ReadText(out);
}

bool XmlFileStream::ReadNextChunk() {
  if (filePos >= fileSize) return false;
  chunkBytes = (chunkSize & ~3) + 4;
  if (chunkSize <= kMaxFileSize / 2) chunkSize *= 2;
  std::u16string next;
  // A failed read leaves filePos where it was: report the end rather than
  // have the tokenizer ask again for ever.
  if (!ReadText(next)) return false;
  if (targetText) targetText->append(next);
  return true;
}

bool XmlFileStream::WriteUnits(void* buffer, const void* source) {
  chunkBytes = unitSize * unitCount;
  const void* data = buffer ? buffer : source;
  std::u16string swapped;
  if (unitSize == 2 && (flags & XDF_UTF16BE)) {
    char16_t* units = static_cast<char16_t*>(buffer);
    if (!units) {
      swapped.assign(static_cast<const char16_t*>(source), static_cast<size_t>(unitCount));
      units = swapped.data();
      data = units;
    }
    SwapByteOrder16(units, unitCount);
    AppendResultEntry(&results, u"endian_swap", nullptr, 0, -1, -1);
  }
  if (!file.Write(data, static_cast<size_t>(chunkBytes))) return RecordFileError();
  filePos += chunkBytes;
  AppendResultEntry(&results, u"write", encoding.c_str(), XRF_ENCODING | XRF_LENGTH, unitCount, -1);
  return true;
}

bool XmlFileStream::WriteText(const std::u16string& text, int length) {
  results.clear();
  if (length < 0 || length > static_cast<int>(text.size())) length = static_cast<int>(text.size());
  if (length == 0) {
    AppendResultEntry(&results, u"write", encoding.c_str(), XRF_ENCODING | XRF_LENGTH, 0, -1);
    return true;
  }
  if ((flags & kUtf16Flags) && unitSize == 2) {
    unitCount = length;
    return WriteUnits(nullptr, text.data());
  }
  EncodingConverter converter(u"UTF-16", text.data(), length);
  const int n = converter.Convert(nullptr, encoding.c_str());
  AppendResultEntry(&results, u"converted_from", u"UTF-16", XRF_ENCODING | XRF_LENGTH, length, -1);
  if (n == 0) {
    // The text would be lost: keep it and report why.
    platform::SetLastError(platform::kErrorNoUnicodeTranslation);
    return RecordFileError();
  }
  auto bytes = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(n));
  converter.capacity = n;
  unitCount = converter.Convert(bytes.get(), nullptr);
  if (converter.usedDefaultChar) AppendResultEntry(&results, u"conversion_loss", nullptr, 0, -1, -1);
  return WriteUnits(bytes.get(), nullptr);
}

bool XmlFileStream::FlushText(std::u16string& text, int length, bool flush) {
  results.clear();
  if (length < 0 || length > static_cast<int>(text.size())) length = static_cast<int>(text.size());
  bool ok = true;
  if (length != 0) {
    if (filePos == 0 && encoding.empty() && !text.empty()) {
      std::u16string declared = DetectDeclaredEncoding(text);
      encoding = declared.empty() || IsWideEncoding(declared) ? u"UTF-8" : std::move(declared);
    }
    ok = WriteText(text, length);
    if (ok) text.erase(0, static_cast<size_t>(length));
  }
  if (flush && ok && !file.Flush()) ok = RecordFileError();
  return ok;
}

void XmlFileStream::ExchangeEncoding(std::u16string* callerEncoding) {
  if (!callerEncoding || *callerEncoding == encoding) return;
  if (unitSize == 1 && !callerEncoding->empty() && !IsWideEncoding(*callerEncoding)) {
    encoding = *callerEncoding;
  } else {
    *callerEncoding = encoding;
  }
}

bool ReadDocumentFile(const char16_t* fileName, std::u16string* text, std::u16string* results,
                      std::uint32_t* flags, std::u16string* encoding) {
  XmlFileStream stream;
  const bool opened = stream.Open(fileName, ((flags ? *flags : 0) | XDF_READ_FILE) & ~(XDF_WRITE_FILE | XDF_APPEND_FILE));
  if (results) *results = stream.Results();
  text->clear();
  if (!opened) return false;
  stream.ExchangeEncoding(encoding);
  const bool read = stream.ReadRest(*text);
  stream.Close();
  if (results) *results += stream.Results();
  if (flags) *flags = stream.Flags();
  return read;
}
