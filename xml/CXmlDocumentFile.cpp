// Loading a document from a text file.
#include <new>

#include "xml/CXmlDocument.h"
#include "xml/XmlFileStream.h"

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
