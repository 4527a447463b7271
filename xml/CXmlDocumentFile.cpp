// The document's file operations: loading a file, and the index step of
// write-file mode.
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

int CXmlDocument::LinkWrittenElement(int parent, int after, int element) {
  // Only the element written last stays in the index. Record 0 is the
  // document itself and is never freed.
  const int previous = parent != 0 ? parent : after;
  if (previous != 0 && previous != element && IsLiveIndex(previous)) FreeElement(previous);
  XmlElementRecord& document = Rec(0);
  document.firstChild = element;
  document.length = static_cast<int>(documentText.size());
  XmlElementRecord& written = Rec(element);
  written.parent = 0;
  written.nextSibling = 0;
  written.prevSibling = element;
  written.Set(XEF_FIRST_CHILD);
  return 0;
}
