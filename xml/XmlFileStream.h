#pragma once
// The file behind a document: reading a text file in any supported encoding
// into UTF-16 (whole, or chunk by chunk in read-file mode) and writing UTF-16
// text to a file in the file's encoding (write-file and append-file modes).
// Every operation leaves what it did as result markup in results. One thread
// at a time.
#include <cstdint>
#include <string>

#include "platform/text/TextFile.h"
#include "xml/XmlNodeStack.h"

class XmlFileStream {
 public:
  static constexpr int kInitialChunkSize = 16384;
  // Sizes and offsets are 32-bit: larger files are refused.
  static constexpr std::int64_t kMaxFileSize = 0x7FFFFFFF;

  // A closed stream. targetText (may be null; it must outlive the stream) is
  // the text that ReadNextChunk extends in read-file mode; firstChunkSize is
  // about the size of the first chunk ReadNextChunk reads, each next one twice
  // as large.
  explicit XmlFileStream(std::u16string* targetText = nullptr, int firstChunkSize = kInitialChunkSize)
      : chunkSize(firstChunkSize), targetText(targetText) {}
  XmlFileStream(const XmlFileStream&) = delete;
  XmlFileStream& operator=(const XmlFileStream&) = delete;
  // Closes a file still open.
  ~XmlFileStream() = default;

  // Takes flags (the document's mode and byte-order-mark flags) and opens the
  // file in the mode they select: XDF_APPEND_FILE "ab", else XDF_WRITE_FILE
  // "wb", else "rb". Reading detects a byte-order mark and a declared
  // encoding; writing writes the mark that the flags ask for when the file is
  // empty. False with "file_error" on failure, and no file open.
  bool Open(const char16_t* fileName, std::uint32_t flags);
  // Closes the file and clears the mode flags; false when none was open.
  bool Close();
  // Read mode: reads the whole rest of the file as one chunk into out (as
  // UTF-16). False when the read fails; out is then empty.
  bool ReadRest(std::u16string& out);
  // Read-file mode: appends the next, larger chunk to the target text (which
  // may move in memory); false when the file has no more data or the read fails.
  bool ReadNextChunk();
  // Writes the first length (-1: all) characters in the file's encoding.
  bool WriteText(const std::u16string& text, int length);
  // Writes the first length (-1: all) characters and removes them from text;
  // with flush, flushes the file as well. On failure text keeps them.
  bool FlushText(std::u16string& text, int length, bool flush);
  // Lets a caller's encoding override a declared one (8-bit files), or hands
  // the stream's encoding to the caller.
  void ExchangeEncoding(std::u16string* callerEncoding);
  // Write-file mode: the cursor's token becomes the open element on top of
  // the elements left open by element writing (XmlNodeStack::Open).
  void OpenElement(XmlTokenCursor& cursor) { openElements.Open(cursor); }

  bool IsOpen() const { return file.IsOpen(); }
  // The result markup of the last operation (Open, ReadRest, ReadNextChunk,
  // WriteText and FlushText start it afresh; Close adds to it).
  const std::u16string& Results() const { return results; }
  std::uint32_t Flags() const { return flags; }
  // The file's encoding; empty for the ANSI code page.
  const std::u16string& Encoding() const { return encoding; }
  int UnitSize() const { return unitSize; }
  int FileSize() const { return fileSize; }
  // Where the next read or write happens, in bytes.
  int FilePos() const { return filePos; }
  int ChunkSize() const { return chunkSize; }
  std::u16string* TargetText() const { return targetText; }

  // Where the kept units of the last chunk read lay in the file, for the
  // last kTail of them once zero units were removed.
  struct KeptUnits {
    static constexpr int kTail = 64;
    int firstMoved = 0;  // kept units before this index did not move
    int rawIndex[kTail] = {};
  };

 private:
  bool RecordFileError();
  // Reads chunkBytes bytes into buffer, removes zero units and swaps
  // big-endian units; sets unitCount.
  bool ReadUnits(void* buffer);
  // Gives back to the file the bytes of a character cut by the chunk's end:
  // the next read starts with them, and chunkBytes and unitCount shrink.
  void HoldBackCut(const void* chunk);
  // Reads the next chunk of chunkBytes bytes as UTF-16 into out.
  bool ReadText(std::u16string& out);
  // Writes unitCount units from buffer (which may be changed) or from source.
  bool WriteUnits(void* buffer, const void* source);
  // Takes the file's size into fileSize; a file of 2^31 bytes or more is refused.
  bool MeasureFile();
  bool OpenForReading(int& markLength);
  bool OpenForWriting(int& markLength);
  bool ReadUtf16Text(std::u16string& out, bool more);
  bool ReadByteText(std::u16string& out, bool more);
  bool ReadUtf8Text(std::u16string& out, bool more);

  platform::TextFile file;
  std::uint32_t flags = 0;
  int chunkBytes = 0;
  int chunkSize = kInitialChunkSize;
  int fileSize = 0;
  int filePos = 0;
  int unitSize = 0;
  int unitCount = 0;
  std::u16string results;
  std::u16string encoding;
  std::u16string* targetText = nullptr;
  XmlNodeStack openElements;
  KeptUnits kept_;
};

// Reads a whole file into text as UTF-16. results (may be null) receives the
// result entries; flags (may be null) gives the document flags and receives
// the flags after reading; encoding (may be null) is exchanged as
// ExchangeEncoding says. False when the file cannot be opened or read.
bool ReadDocumentFile(const char16_t* fileName, std::u16string* text, std::u16string* results,
                      std::uint32_t* flags, std::u16string* encoding);
