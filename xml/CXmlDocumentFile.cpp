// Loading a document from a text file.
#include <memory>
#include <new>

#include "xml/CXmlDocument.h"
#include "xml/XmlFileStream.h"

// Moves a document's text between a file and memory. LoadFile reads the whole file and rebuilds
// the element index. OpenFile attaches a stream that reads or writes the text in chunks, and the
// stream's flags and results replace the document's. CloseFile flushes pending text when writing,
// detaches the stream and rebuilds the index. While a file mode is set, LoadFile and OpenFile are
// refused until CloseFile runs.
bool CXmlDocument::LoadFile(const char16_t* fileName) {
  if (flags & (XDF_READ_FILE | XDF_WRITE_FILE)) return false;
  bool read = false;
  try {
    read = ReadDocumentFile(fileName, &documentText, &resultText, &flags, nullptr);
  } catch (const std::bad_alloc&) {
    read = false;
  }
  if (!read) {
    // The index must not describe the previous text: parse the empty text.
    documentText.clear();
    documentText.shrink_to_fit();
    ParseDocument();
    return false;
  }
  return ParseDocument();
}

bool CXmlDocument::OpenFile(const char16_t* fileName, std::uint32_t modeFlags) {
  constexpr std::uint32_t kModes = XDF_READ_FILE | XDF_WRITE_FILE | XDF_APPEND_FILE;
  constexpr std::uint32_t kMarks = XDF_UTF16LE | XDF_UTF8_BOM | XDF_UTF16BE;
  if (flags & kModes) return false;
  const bool read = (modeFlags & XDF_READ_FILE) != 0;
  if (read == ((modeFlags & XDF_WRITE_FILE) != 0)) return false;  // exactly one mode
  auto stream = std::make_unique<XmlFileStream>(&documentText);
  const bool opened =
      stream->Open(fileName, (flags & ~(kModes | kMarks)) | (modeFlags & (read ? XDF_READ_FILE : kModes | kMarks)));
  // This runs even when opening fails, which leaves an empty document holding only the stream's
  // results.
  ResetToEmpty();
  resultText = stream->Results();
  if (!opened) return false;
  flags = stream->Flags();
  filePosition = std::move(stream);
  if (read) {
    filePosition->ReadNextChunk();
    resultText += filePosition->Results();
  }
  return true;
}

bool CXmlDocument::CloseFile() {
  if (!filePosition) return false;
  bool written = true;
  if (flags & XDF_WRITE_FILE) written = filePosition->FlushText(documentText, -1, true);
  filePosition->Close();
  resultText = filePosition->Results();
  flags = filePosition->Flags();
  filePosition.reset();
  ParseDocument();  // its entries follow those of the file
  return written;
}
