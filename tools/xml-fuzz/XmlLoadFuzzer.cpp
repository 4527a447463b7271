// libFuzzer target: arbitrary bytes as a document file (LoadFile, and the
// chunked read of read-file mode) and as a UTF-16 text (SetDocumentText).
// After each load the element index must be consistent with the text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/text/Utf.h"
#include "tests/support/fs/ScratchFolder.h"
#include "tests/xml/XmlTestSupport.h"
#include "xml/CXmlDocument.h"
#include "xml/XmlFileStream.h"

namespace {

// The input's file, in a folder of the run's own in the temporary folder,
// removed when the run ends (a crash keeps it: the finding is saved anyway).
const std::string& ScratchPath() {
  static const testsupport::ScratchFolder folder("xml-fuzz");
  static const std::string path = folder / "input.xml";
  return path;
}

void Check(const CXmlDocument& doc) {
  const ::testing::AssertionResult consistent = xmltest::IndexIsConsistent(doc);
  if (!consistent) {
    std::fprintf(stderr, "inconsistent index: %s\n", consistent.message());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(ScratchPath().c_str(), "wb");
  if (!file) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  const std::u16string name = platform::Utf8ToUtf16(ScratchPath());

  CXmlDocument doc;
  doc.LoadFile(name.c_str());
  Check(doc);
  doc.LoadFile(u"/nonexistent/list.xml");  // a failed reload of a used document
  Check(doc);

  std::u16string text;
  XmlFileStream stream(&text, 4);  // many small chunks, each cut where it falls
  if (stream.Open(name.c_str(), XDF_READ_FILE)) {
    const bool utf8FromOpen = stream.Encoding() == u"UTF-8" && stream.UnitSize() == 1;
    int chunks = 0;
    while (stream.ReadNextChunk()) {
      if (++chunks > 64) std::abort();  // chunks double: the file must be done by now
    }
    stream.Close();
    // In UTF-8 the chunks join to the text of the whole-file read.
    std::u16string whole;
    if (utf8FromOpen && ReadDocumentFile(name.c_str(), &whole, nullptr, nullptr, nullptr) && whole != text) {
      std::fprintf(stderr, "chunked read differs from the whole read\n");
      std::abort();
    }
  }

  std::u16string wide(size / 2, u'\0');
  for (size_t i = 0; i + 1 < size; i += 2) wide[i / 2] = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
  CXmlDocument fromText;
  fromText.SetDocumentText(wide.c_str());
  Check(fromText);
  return 0;
}
