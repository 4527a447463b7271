// The file modes of the document's stream: text written chunk by chunk in a
// file's encoding reads back the same, chunk by chunk, across chunk ends that
// cut characters.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "xml/CXmlDocument.h"
#include "xml/XmlFileStream.h"
#include "xml/XmlFlags.h"
#include "xml/XmlToken.h"
#include "xml/XmlTokenCursor.h"
#include "tests/support/fs/ScratchFolder.h"
#include "XmlTestSupport.h"

namespace {

using xmltest::U16;
using xmltest::U8;

// Each test writes into a scratch folder held for the fixture's life. Path gives the UTF-16 path
// that the stream and the document take, and Bytes reads a file's raw bytes for exact comparison.
class FileRoundTripTest : public ::testing::Test {
 protected:
  std::u16string Path(const std::string& name) const { return U16((dir_ / name).string()); }
  std::string Bytes(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  const testsupport::ScratchFolder dir_{"xml-test"};
};

// Writes text in pieces of pieceLength units; appendFrom > 0 closes the file
// there and appends the rest in append-file mode.
void WriteInPieces(const std::u16string& name, std::uint32_t encodingFlags, const std::u16string& text,
                   size_t pieceLength, size_t appendFrom = 0) {
  XmlFileStream stream;
  // Any encoding flags are combined with write-file mode, and the stream's result entries are
  // printed if opening fails.
  ASSERT_TRUE(stream.Open(name.c_str(), XDF_WRITE_FILE | encodingFlags)) << U8(stream.Results());
  std::u16string pending;
  // The loop steps by the length computed inside the body, so a piece stretched by one unit moves
  // the next piece along with it.
  for (size_t at = 0, length = pieceLength; at < text.size(); at += length) {
    // Markup is flushed between tags, never inside a surrogate pair.
    length = std::min(pieceLength, text.size() - at);
    // A piece that would end on a high surrogate (0xD800 to 0xDBFF) takes one more unit. With
    // pieces of 1000, a pair starting at unit 999 makes that piece 1001 units long.
    if (text[at + length - 1] >= 0xD800 && text[at + length - 1] <= 0xDBFF) ++length;
    // The piece containing appendFrom switches modes before it is queued: pending text is flushed
    // as final, the file is closed and then reopened with XDF_APPEND_FILE. The position must then
    // equal the size so writing resumes at the end.
    if (appendFrom != 0 && at <= appendFrom && appendFrom < at + length) {
      ASSERT_TRUE(stream.FlushText(pending, -1, true));
      ASSERT_TRUE(stream.Close());
      ASSERT_TRUE(stream.Open(name.c_str(), XDF_WRITE_FILE | XDF_APPEND_FILE | encodingFlags)) << U8(stream.Results());
      EXPECT_EQ(stream.FilePos(), stream.FileSize());
    }
    pending += text.substr(at, length);
    // A non-final flush must consume all pending text, since pending is reused for the next piece.
    ASSERT_TRUE(stream.FlushText(pending, -1, false)) << U8(stream.Results());
    EXPECT_TRUE(pending.empty());
  }
  EXPECT_TRUE(stream.FlushText(pending, -1, true));
  EXPECT_TRUE(stream.Close());
}

// The result of reading a file back in chunks, including where the first chunk stopped, so a test
// can check how many bytes of a cut character were given back.
struct ReadBack {
  std::u16string text;
  int firstChunkEnd = 0;  // file offset after the first chunk
  int chunks = 0;
  std::u16string results;  // of every chunk
};

ReadBack ReadInChunks(const std::u16string& name) {
  ReadBack back;
  // Each chunk's decoded text is added to back.text, which ends up holding the whole file.
  XmlFileStream stream(&back.text);
  EXPECT_TRUE(stream.Open(name.c_str(), XDF_READ_FILE)) << U8(stream.Results());
  while (stream.ReadNextChunk()) {
    // FilePos after the first chunk is the offset where that chunk really ended, after any bytes
    // of a cut character were given back.
    if (++back.chunks == 1) back.firstChunkEnd = stream.FilePos();
    // Results is read after every chunk and the entries are concatenated, so an entry from any
    // chunk is seen.
    back.results += stream.Results();
  }
  EXPECT_TRUE(stream.Close());
  return back;
}

std::u16string Repeat(const std::u16string& unit, int times) {
  std::u16string out;
  for (int i = 0; i < times; ++i) out += unit;
  return out;
}

TEST_F(FileRoundTripTest, ChunksCutCharactersAndReadBackWhole) {
  const std::u16string gbkHead = u"<?xml version=\"1.0\" encoding=\"gb2312\"?>\n<list>";
  struct Case {
    const char* name;
    std::uint32_t encodingFlags;
    std::u16string text;
    int firstChunkEnd;  // 0: only "before the plain chunk end"
    size_t appendFrom;
  } cases[] = {
      // 9 ASCII bytes, then four-byte characters: the first chunk (16388
      // bytes) ends after three bytes of one, which are given back.
      {"utf-8 four-byte characters", 0, u"<list>xyz" + Repeat(u"😀", 13000) + u"</list>", 16385, 0},
      {"utf-8 three-byte characters", 0, u"<list>" + Repeat(u"中文a", 9000) + u"</list>", 0, 0},
      // An odd number of ASCII bytes puts the chunk end after a lead byte.
      {"gbk declared gb2312, appended", 0, gbkHead + u"x" + Repeat(u"游戏列表", 9000) + u"</list>", 0, 20000},
      // After the mark, 8194 units fill the first chunk: the last is a high surrogate.
      {"utf-16le", XDF_UTF16LE, u"<list>" + Repeat(u"😀中", 9000) + u"</list>", 2 + 16388 - 2, 0},
      {"utf-16be", XDF_UTF16BE, u"<list>" + Repeat(u"😀中", 9000) + u"</list>", 2 + 16388 - 2, 0},
  };
  int file = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::u16string name = Path("list" + std::to_string(file++) + ".xml");
    // Pieces of 1000 units, so the writer's pieces and the reader's chunks fall at unrelated
    // places.
    WriteInPieces(name, c.encodingFlags, c.text, 1000, c.appendFrom);
    const ReadBack back = ReadInChunks(name);
    const auto diff = std::mismatch(back.text.begin(), back.text.end(), c.text.begin(), c.text.end());
    EXPECT_TRUE(back.text == c.text) << "read " << back.text.size() << " of " << c.text.size()
                                     << " units, first difference at " << (diff.first - back.text.begin());
    // At least three chunks means at least two chunk ends fall inside the text.
    EXPECT_GE(back.chunks, 3);
    // The plain first chunk is 16388 bytes, plus 2 for a UTF-16 mark.
    const int plainEnd = 16388 + ((c.encodingFlags & (XDF_UTF16LE | XDF_UTF16BE)) ? 2 : 0);
    // Four-byte case: 16388 - 9 = 16379 = 4 × 4094 + 3, so three bytes of a character are given
    // back and the chunk ends at 16385. UTF-16: 8194 - 6 = 8188 = 3 × 2729 + 1 puts a high
    // surrogate last, and giving back its two bytes ends the chunk at 16388.
    if (c.firstChunkEnd != 0) EXPECT_EQ(back.firstChunkEnd, c.firstChunkEnd);
    else EXPECT_LT(back.firstChunkEnd, plainEnd);
    // A truncation_error entry from any chunk fails the case.
    EXPECT_EQ(back.results.find(u"truncation_error"), std::u16string::npos) << U8(back.results);
  }
}

// Read-file mode: the tokenizer asks the stream for the next chunk when it
// reaches the end of the text, and reads the same tokens as over the whole text.
TEST_F(FileRoundTripTest, TokenizerReadsOnAcrossChunks) {
  // Four thousand repeats make the file several chunks long, with multi-byte characters and
  // surrogate pairs near every cut.
  const std::u16string text = u"<list>x" + Repeat(u"<a t=\"游戏\">中文😀</a><!-- c --><b/>", 4000) + u"</list>";
  WriteInPieces(Path("tokens.xml"), 0, text, 1000);

  auto kinds = [](XmlTokenCursor& cursor) {
    std::vector<int> seen;
    XmlToken token;
    while (cursor.NextNode(token) != XTK_END) seen.push_back(token.kind);
    return seen;
  };
  // Tokenizing the whole text in memory gives the expected sequence of token kinds.
  XmlTokenCursor whole(text.c_str(), 0, 0);
  const std::vector<int> expected = kinds(whole);

  std::u16string grown;
  XmlFileStream stream(&grown);
  ASSERT_TRUE(stream.Open(Path("tokens.xml").c_str(), XDF_READ_FILE));
  // The cursor starts on the still empty string and gets all its text through fileStream.
  XmlTokenCursor cursor(grown.c_str(), 0, 0);
  cursor.fileStream = &stream;
  EXPECT_EQ(kinds(cursor), expected);
  // After the last token the stream has added the whole file, so grown equals the written text.
  EXPECT_TRUE(grown == text);
  EXPECT_GT(stream.ChunkSize(), 4 * XmlFileStream::kInitialChunkSize);  // several chunks were read
}

// A document in write-file mode sends its text to the file as it grows; read
// back chunk by chunk, the file holds what the same writes build in memory.
TEST_F(FileRoundTripTest, DocumentWrittenInWriteFileMode) {
  struct Case {
    const char* name;
    std::uint32_t modeFlags;
  } cases[] = {
      {"utf-8", XDF_WRITE_FILE},
      {"utf-16be with mark", XDF_WRITE_FILE | XDF_UTF16BE},
  };
  int file = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::u16string name = Path("written" + std::to_string(file++) + ".xml");
    CXmlDocument inFile;
    CXmlDocument inMemory;
    ASSERT_TRUE(inFile.OpenFile(name.c_str(), c.modeFlags)) << U8(inFile.ResultText());
    EXPECT_FALSE(inFile.OpenFile(name.c_str(), c.modeFlags));  // one file at a time
    for (int i = 0; i < 3000; ++i) {
      const std::u16string title = u"幻想江湖第" + U16(std::to_string(i)) + u"服😀";
      // Both documents receive identical calls. SetAttribute is given the current index, which
      // must be the element just added.
      for (CXmlDocument* doc : {&inFile, &inMemory}) {
        ASSERT_TRUE(doc->AddElement(u"list", nullptr, 0));
        ASSERT_TRUE(doc->SetAttribute(doc->GetCurrentIndex(), u"gametype", title.c_str(), 0));
      }
    }
    EXPECT_LT(inFile.DocumentText().size(), inMemory.DocumentText().size() / 4);  // the rest went to the file
    // Closing succeeds only the first time. Afterwards the document text is empty and all three
    // file-mode flags are clear.
    EXPECT_TRUE(inFile.CloseFile()) << U8(inFile.ResultText());
    EXPECT_FALSE(inFile.CloseFile());
    EXPECT_TRUE(inFile.DocumentText().empty());
    EXPECT_EQ(inFile.Flags() & (XDF_READ_FILE | XDF_WRITE_FILE | XDF_APPEND_FILE), 0u);
    // The reader opens with XDF_READ_FILE alone, so a UTF-16BE file is recognized from its own
    // bytes.
    const ReadBack back = ReadInChunks(name);
    EXPECT_TRUE(back.text == inMemory.DocumentText()) << back.text.size() << " of " << inMemory.DocumentText().size();
    EXPECT_GE(back.chunks, 3);
  }
}

TEST_F(FileRoundTripTest, DocumentInReadFileModeHoldsTheFirstChunk) {
  const std::u16string text = u"<list>" + Repeat(u"<a>中文</a>", 5000) + u"</list>";
  WriteInPieces(Path("read.xml"), 0, text, 1000);
  CXmlDocument doc;
  ASSERT_TRUE(doc.OpenFile(Path("read.xml").c_str(), XDF_READ_FILE));
  // While the document is in read-file mode, replacing its text and loading another file are both
  // refused.
  EXPECT_FALSE(doc.SetDocumentText(u"<a/>"));
  EXPECT_FALSE(doc.LoadFile(Path("read.xml").c_str()));
  ASSERT_NE(doc.FileStream(), nullptr);
  // Only the first chunk is held, and it is a prefix of the file's text.
  EXPECT_LT(doc.DocumentText().size(), text.size());
  EXPECT_TRUE(text.starts_with(doc.DocumentText()));
  // The tokenizer reads the rest through the stream.
  XmlTokenCursor cursor(doc.DocumentText().c_str(), 0, 0);
  cursor.fileStream = doc.FileStream();
  XmlToken token;
  int startTags = 0;
  while (cursor.NextNode(token) != XTK_END) startTags += token.kind == XTK_START_TAG;
  // 5000 <a> start tags plus <list>.
  EXPECT_EQ(startTags, 5001);
  // After closing, the document holds the whole file text, with a valid root and a consistent
  // index.
  EXPECT_TRUE(doc.CloseFile());
  EXPECT_TRUE(doc.DocumentText() == text);
  EXPECT_TRUE(doc.HasValidRoot());
  EXPECT_TRUE(xmltest::IndexIsConsistent(doc));
}

// Leak checking (the sanitizer build) sees the file closed.
TEST_F(FileRoundTripTest, DestroyingADocumentInAFileModeClosesTheFile) {
  {
    CXmlDocument doc;
    ASSERT_TRUE(doc.OpenFile(Path("left-open.xml").c_str(), XDF_WRITE_FILE | XDF_UTF8_BOM));
    ASSERT_TRUE(doc.AddElement(u"list", nullptr, 0));
  }
  // Only the three mark bytes reach the file: the destructor closed it, yet the element added
  // after opening is not in it.
  EXPECT_EQ(Bytes("left-open.xml"), "\xEF\xBB\xBF");
}

TEST_F(FileRoundTripTest, OpenFileFailuresLeaveAPlainDocument) {
  // The document starts with text, and a failed open still clears it.
  CXmlDocument doc(u"<old/>");
  EXPECT_FALSE(doc.OpenFile(Path("missing/list.xml").c_str(), XDF_READ_FILE));
  // A missing folder reports error number 3 with the system's message.
  EXPECT_EQ(U8(doc.ResultText()), "<file_error msg=\"系统找不到指定的路径。\" n=\"3\"/>");
  EXPECT_EQ(doc.FileStream(), nullptr);
  EXPECT_TRUE(doc.DocumentText().empty());
  // Read and write together, and no mode at all, are both refused.
  EXPECT_FALSE(doc.OpenFile(Path("x.xml").c_str(), XDF_READ_FILE | XDF_WRITE_FILE));
  EXPECT_FALSE(doc.OpenFile(Path("x.xml").c_str(), 0));
  // After these failures the document is back in plain mode and accepts text again.
  EXPECT_TRUE(doc.SetDocumentText(u"<a/>"));
}

// In a stateful encoding a tail converted alone never matches: no safe end is
// found, the chunk stays whole and the stream says so.
TEST_F(FileRoundTripTest, NoSafeEndIsReported) {
  const std::u16string text = u"<?xml version='1.0' encoding='iso-2022-jp'?><a>" + Repeat(u"日本語", 8000) + u"</a>";
  WriteInPieces(Path("jis.xml"), 0, text, 1000);
  const ReadBack back = ReadInChunks(Path("jis.xml"));
  EXPECT_NE(back.results.find(u"<truncation_error encoding=\"iso-2022-jp\"/>"), std::u16string::npos)
      << U8(back.results.substr(0, 300));
  // The first chunk ends exactly at the plain 16388 bytes, so nothing was given back.
  EXPECT_EQ(back.firstChunkEnd, 16388);
}

TEST_F(FileRoundTripTest, BytesOnDiskFollowTheEncoding) {
  struct Case {
    const char* name;
    std::uint32_t encodingFlags;
    std::u16string text;
    std::string bytes;
  } cases[] = {
      {"utf-8 by default", 0, u"<a>中</a>", "<a>\xE4\xB8\xAD</a>"},
      {"declared gbk", 0, u"<?xml version='1.0' encoding='gbk'?><a>中</a>",
       "<?xml version='1.0' encoding='gbk'?><a>\xD6\xD0</a>"},
      // The declaration's encoding is searched after the first attribute.
      {"encoding first is not seen", 0, u"<?xml encoding='gbk'?>中", "<?xml encoding='gbk'?>\xE4\xB8\xAD"},
      {"declared utf-16 written as utf-8", 0, u"<?xml version='1.0' encoding='UTF-16'?>中",
       "<?xml version='1.0' encoding='UTF-16'?>\xE4\xB8\xAD"},
      {"utf-8 mark", XDF_UTF8_BOM, u"<a>中</a>", "\xEF\xBB\xBF<a>\xE4\xB8\xAD</a>"},
      {"utf-16le mark", XDF_UTF16LE, u"<a/>", std::string("\xFF\xFE<\0a\0/\0>\0", 10)},
      {"utf-16be mark", XDF_UTF16BE, u"<a/>", std::string("\xFE\xFF\0<\0a\0/\0>", 10)},
  };
  int file = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = "bytes" + std::to_string(file++) + ".xml";
    // Pieces of 64 units, so most of these short texts go in one piece.
    WriteInPieces(Path(name), c.encodingFlags, c.text, 64);
    EXPECT_EQ(Bytes(name), c.bytes);
  }
}

TEST_F(FileRoundTripTest, WriteResultsAndLoss) {
  XmlFileStream stream;
  ASSERT_TRUE(stream.Open(Path("loss.xml").c_str(), XDF_WRITE_FILE));
  EXPECT_TRUE(stream.Results().empty());
  std::u16string text = u"<?xml version='1.0' encoding='gb2312'?><a>中😀</a>";
  // The emoji has no form in the declared gb2312. The entries report conversion_loss, and the file
  // shows '?' in its place.
  ASSERT_TRUE(stream.FlushText(text, -1, true));
  EXPECT_EQ(U8(stream.Results()),
            "<converted_from encoding=\"UTF-16\" length=\"49\"/><conversion_loss/>"
            "<write encoding=\"gb2312\" length=\"49\"/>");
  // Each call replaces the result entries: after an empty write only its own write entry remains.
  ASSERT_TRUE(stream.WriteText(u"", 0));
  EXPECT_EQ(U8(stream.Results()), "<write encoding=\"gb2312\" length=\"0\"/>");
  EXPECT_TRUE(stream.Close());
  // A second close fails, and the file-mode flags stay cleared.
  EXPECT_FALSE(stream.Close());
  EXPECT_EQ(stream.Flags() & (XDF_READ_FILE | XDF_WRITE_FILE | XDF_APPEND_FILE), 0u);
  EXPECT_EQ(Bytes("loss.xml"), "<?xml version='1.0' encoding='gb2312'?><a>\xD6\xD0?</a>");

  XmlFileStream be;
  ASSERT_TRUE(be.Open(Path("be.xml").c_str(), XDF_WRITE_FILE | XDF_UTF16BE));
  EXPECT_EQ(U8(be.Results()), "<bom/>");
  ASSERT_TRUE(be.WriteText(u"<a/>", 2));
  // Big-endian output is swapped before writing, and the write entry reports the length passed in.
  EXPECT_EQ(U8(be.Results()), "<endian_swap/><write encoding=\"UTF-16BE\" length=\"2\"/>");
}

TEST_F(FileRoundTripTest, UnconvertibleTextIsKept) {
  XmlFileStream stream;
  ASSERT_TRUE(stream.Open(Path("iscii.xml").c_str(), XDF_WRITE_FILE));
  std::u16string text = u"<?xml version='1.0' encoding='x-iscii-de'?><a/>";
  // No conversion to this declared encoding is possible. The flush fails, leaves the text with the
  // caller, reports a file_error and writes nothing.
  EXPECT_FALSE(stream.FlushText(text, -1, false));
  EXPECT_FALSE(text.empty());
  EXPECT_NE(stream.Results().find(u"<file_error"), std::u16string::npos) << U8(stream.Results());
  EXPECT_EQ(stream.FilePos(), 0);
}

TEST_F(FileRoundTripTest, FullDiskKeepsTheTextAndReportsTheError) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  XmlFileStream stream;
  // Every write to this device fails for lack of space.
  ASSERT_TRUE(stream.Open(u"/dev/full", XDF_WRITE_FILE));
  std::u16string text = u"<a>" + std::u16string(20000, u'x') + u"</a>";
  EXPECT_FALSE(stream.FlushText(text, -1, true));
  // The whole text, 3 + 20000 + 4 = 20007 units, stays with the caller, and the position stays at
  // 0.
  EXPECT_EQ(text.size(), 20007u);
  EXPECT_EQ(stream.FilePos(), 0);
  // The error entry carries number 112 and the system's message.
  EXPECT_NE(stream.Results().find(u"n=\"112\""), std::u16string::npos) << U8(stream.Results());
  EXPECT_NE(stream.Results().find(u"磁盘空间不足"), std::u16string::npos);
}

TEST_F(FileRoundTripTest, DestroyingAnOpenStreamClosesIt) {
  {
    XmlFileStream stream;
    ASSERT_TRUE(stream.Open(Path("open.xml").c_str(), XDF_WRITE_FILE));
    std::u16string text = u"<a/>";
    ASSERT_TRUE(stream.FlushText(text, -1, false));
  }
  // The text flushed before destruction is on disk, so the destructor closed the file.
  EXPECT_EQ(Bytes("open.xml"), "<a/>");
}

TEST_F(FileRoundTripTest, ReadingPastTheEndAndEmptyFiles) {
  WriteInPieces(Path("small.xml"), 0, u"<a>中</a>", 100);
  std::u16string target;
  XmlFileStream stream(&target);
  ASSERT_TRUE(stream.Open(Path("small.xml").c_str(), XDF_READ_FILE));
  // A file smaller than one chunk reads in one call, and the next call returns false.
  EXPECT_TRUE(stream.ReadNextChunk());
  EXPECT_FALSE(stream.ReadNextChunk());
  EXPECT_EQ(U8(target), "<a>中</a>");
  // Ten bytes became eight UTF-16 units, since the one character takes three bytes in UTF-8 but
  // one unit in UTF-16.
  EXPECT_EQ(U8(stream.Results()), "<read encoding=\"UTF-8\" length=\"10\"/><converted_to encoding=\"UTF-16\" length=\"8\"/>");
}

}  // namespace
