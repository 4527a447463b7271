// Loading document files: each fixture row checks the text, the attribute the
// downloader reads and the result entries of the file operations.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/text/Utf.h"
#include "xml/CXmlDocument.h"
#include "xml/XmlFileStream.h"
#include "tests/support/fs/ScratchFolder.h"
#include "XmlTestSupport.h"

namespace {

using xmltest::U16;
using xmltest::U8;

const std::u16string kGameList =
    u"<root>\n <game>\n"
    u"  <list gametype=\"幻想江湖（测试）\" url=\"http://dl.drowmere.net/a.torrent\"/>\n"
    u"  <list gametype=\"Drowmere\" url=\"http://dl.drowmere.net/tavek.torrent\"/>\n"
    u" </game>\n</root>\n";

std::u16string Declaration(const char16_t* encoding) {
  return u"<?xml version=\"1.0\" encoding=\"" + std::u16string(encoding) + u"\"?>\n";
}

std::u16string Fixture(const std::string& name) { return U16(std::string(DROWMERE_XML_FIXTURES) + "/" + name); }

// The walk of the downloader: the first list entry's gametype.
std::u16string FirstGameType(CXmlDocument& doc) {
  doc.SetPosition(0, 0, 0);
  if (!doc.FindChildElement(u"game") || !doc.EnterElement()) return u"<no game>";
  if (!doc.FindChildElement(u"list") || !doc.EnterElement()) return u"<no list>";
  return doc.GetAttribute(u"gametype");
}

std::u16string Read(const char16_t* encoding, int length) {
  return u"<read encoding=\"" + std::u16string(encoding) + u"\" length=\"" + U16(std::to_string(length)) + u"\"/>";
}

std::u16string ConvertedTo(size_t length) {
  return u"<converted_to encoding=\"UTF-16\" length=\"" + U16(std::to_string(length)) + u"\"/>";
}

int FileBytes(const std::string& name) {
  return static_cast<int>(std::filesystem::file_size(std::string(DROWMERE_XML_FIXTURES) + "/" + name));
}

struct LoadCase {
  const char* name;         // the fixture
  std::u16string text;      // the loaded text
  std::u16string results;   // the result entries of the file operations (a prefix of resultText)
  bool loaded;              // what LoadFile returns
  std::uint32_t flags;      // the byte-order-mark flags afterwards
};

TEST(FileLoadTest, FixturesLoadInTheirEncodings) {
  const std::u16string gbkDeclared = Declaration(u"gb2312") + kGameList;
  const std::u16string utf8Declared = Declaration(u"UTF-8") + kGameList;
  const std::u16string html =
      u"<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">"
      u"<title>游戏</title></head><body>下载</body></html>\n";
  const LoadCase cases[] = {
      {"utf8.xml", utf8Declared,
       Read(u"UTF-8", FileBytes("utf8.xml")) + ConvertedTo(utf8Declared.size()), true, 0},
      {"utf8-bom.xml", kGameList,
       u"<bom/>" + Read(u"UTF-8", FileBytes("utf8-bom.xml") - 3) + ConvertedTo(kGameList.size()), true,
       XDF_UTF8_BOM},
      // The mark wins over the declaration.
      {"utf8-bom-declares-gb2312.xml", gbkDeclared,
       u"<bom/>" + Read(u"UTF-8", FileBytes("utf8-bom-declares-gb2312.xml") - 3) + ConvertedTo(gbkDeclared.size()),
       true, XDF_UTF8_BOM},
      // Nothing declared and no '<' first: the UTF-8 test decides.
      {"utf8-undeclared-space.xml", u" " + kGameList,
       Read(u"UTF-8", FileBytes("utf8-undeclared-space.xml")) + u"<utf8_detection/>" + ConvertedTo(kGameList.size() + 1),
       true, 0},
      {"utf16le-bom.xml", Declaration(u"UTF-16") + kGameList,
       u"<bom/>" + Read(u"UTF-16LE", (FileBytes("utf16le-bom.xml") - 2) / 2), true, XDF_UTF16LE},
      // The stray last byte is no unit.
      {"utf16be-bom-odd.xml", kGameList,
       u"<bom/>" + Read(u"UTF-16BE", static_cast<int>(kGameList.size())) + u"<endian_swap/>", true, XDF_UTF16BE},
      {"utf16le-bom-3bytes.xml", u"<", u"<bom/>" + Read(u"UTF-16LE", 1), false, XDF_UTF16LE},
      // Without a mark the zero bytes go and the rest reads as UTF-8.
      {"utf16le-nobom.xml", u"<root><game><list gametype=\"Drowmere\"/></game></root>",
       Read(u"UTF-8", 106) + u"<nulls_removed count=\"53\"/>" + ConvertedTo(53), true, 0},
      {"gbk-declared-gb2312.xml", gbkDeclared,
       Read(u"gb2312", FileBytes("gbk-declared-gb2312.xml")) + ConvertedTo(gbkDeclared.size()), true, 0},
      // Not UTF-8, nothing declared: the ANSI code page (936).
      {"gbk-undeclared.xml", u"\n" + kGameList,
       Read(u"", FileBytes("gbk-undeclared.xml")) + u"<utf8_detection/>" + ConvertedTo(kGameList.size() + 1), true, 0},
      {"cp1252.xml", Declaration(u"windows-1252") + u"<a t=\"café €\"/>\n",
       Read(u"windows-1252", 62) + ConvertedTo(62), true, 0},
      // A wide encoding declared in an 8-bit file is ignored.
      {"declares-utf16.xml", Declaration(u"UTF-16") + kGameList,
       Read(u"UTF-8", FileBytes("declares-utf16.xml")) + ConvertedTo(Declaration(u"UTF-16").size() + kGameList.size()),
       true, 0},
      {"declares-utf32.xml", Declaration(u"UTF-32") + kGameList,
       Read(u"UTF-8", FileBytes("declares-utf32.xml")) + ConvertedTo(Declaration(u"UTF-32").size() + kGameList.size()),
       true, 0},
      // An unknown name converts with the ANSI code page.
      {"declares-unknown.xml", Declaration(u"x-unknown") + kGameList,
       Read(u"x-unknown", FileBytes("declares-unknown.xml")) + ConvertedTo(Declaration(u"x-unknown").size() + kGameList.size()),
       true, 0},
      {"html-meta.html", html, Read(u"gb2312", FileBytes("html-meta.html")) + ConvertedTo(html.size()), false, 0},
      {"empty.xml", u"", Read(u"", 0), false, 0},
      {"bom-only.xml", u"", u"<bom/>" + Read(u"UTF-8", 0), false, XDF_UTF8_BOM},
      {"nuls.xml", u"<a>xyz</a>", Read(u"UTF-8", 13) + u"<nulls_removed count=\"3\"/>" + ConvertedTo(10), true, 0},
      {"missing.xml", u"", u"<file_error msg=\"系统找不到指定的文件。\" n=\"2\"/>", false, 0},
      {"", u"", u"<file_error msg=\"系统找不到指定的文件。\" n=\"2\"/>", false, 0},  // the folder itself
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    CXmlDocument doc;
    EXPECT_EQ(doc.LoadFile(Fixture(c.name).c_str()), c.loaded);
    EXPECT_EQ(U8(doc.DocumentText()), U8(c.text));
    EXPECT_EQ(U8(doc.ResultText().substr(0, c.results.size())), U8(c.results));
    EXPECT_EQ(doc.Flags(), c.flags);
    EXPECT_TRUE(xmltest::IndexIsConsistent(doc));
    if (c.loaded && c.text.find(u"幻想江湖") != std::u16string::npos) {
      EXPECT_EQ(U8(FirstGameType(doc)), "幻想江湖（测试）");
    }
  }
}

TEST(FileLoadTest, FailedLoadLeavesAnEmptyConsistentIndex) {
  CXmlDocument doc;
  ASSERT_TRUE(doc.LoadFile(Fixture("utf8.xml").c_str()));
  ASSERT_GT(doc.ElementCount(), 3);
  ASSERT_TRUE(doc.FindChildElement(u"game"));
  EXPECT_FALSE(doc.LoadFile(Fixture("missing.xml").c_str()));
  EXPECT_TRUE(doc.DocumentText().empty());
  EXPECT_EQ(doc.ElementCount(), 1);
  EXPECT_EQ(doc.Element(0).firstChild, 0);
  EXPECT_EQ(doc.GetCurrentIndex(), 0);
  EXPECT_FALSE(doc.HasValidRoot());
  EXPECT_FALSE(doc.FindChildElement(u"game"));
  EXPECT_TRUE(doc.GetAttribute(u"gametype").empty());
  EXPECT_TRUE(xmltest::IndexIsConsistent(doc));
}

TEST(FileLoadTest, RefusedInFileModes) {
  for (std::uint32_t mode : {XDF_READ_FILE, XDF_WRITE_FILE}) {
    CXmlDocument doc;
    doc.SetFlags(mode);
    EXPECT_FALSE(doc.LoadFile(Fixture("utf8.xml").c_str()));
    EXPECT_TRUE(doc.ResultText().empty());
  }
}

TEST(FileLoadTest, FilesOf2GiBAreRefused) {
  const testsupport::ScratchFolder scratch("xml-test");
  const std::string path = scratch / "huge.xml";
  {
    std::ofstream create(path);
  }
  // A sparse file: no disk space is used.
  ASSERT_EQ(::truncate(path.c_str(), 0x80000000LL), 0);
  CXmlDocument doc;
  EXPECT_FALSE(doc.LoadFile(U16(path).c_str()));
  EXPECT_NE(doc.ResultText().find(u"<file_error"), std::u16string::npos) << U8(doc.ResultText());
  EXPECT_NE(doc.ResultText().find(u"n=\"223\""), std::u16string::npos);
  EXPECT_TRUE(doc.DocumentText().empty());
}

#if !defined(__SANITIZE_ADDRESS__)
// Runs in a child process whose address space is capped below what a 512 MB
// file needs, after a document was loaded once.
TEST(FileLoadTest, OutOfMemoryGivesFalseAndAnEmptyDocument) {
  const testsupport::ScratchFolder scratch("xml-test");
  const std::string path = scratch / "oom.xml";
  {
    std::ofstream create(path);
    create << "<a>";
  }
  ASSERT_EQ(::truncate(path.c_str(), 512LL << 20), 0);  // sparse
  EXPECT_EXIT(
      {
        CXmlDocument doc;
        if (!doc.LoadFile(Fixture("utf8.xml").c_str())) std::_Exit(2);
        rlimit limit{};
        ::getrlimit(RLIMIT_AS, &limit);
        std::ifstream status("/proc/self/statm");
        long pages = 0;
        status >> pages;
        limit.rlim_cur = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::getpagesize()) + (256 << 20);
        if (::setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(3);
        const bool loaded = doc.LoadFile(U16(path).c_str());
        const bool empty = doc.DocumentText().empty() && doc.ElementCount() == 1 && !doc.HasValidRoot() &&
                           xmltest::IndexIsConsistent(doc);
        std::_Exit(!loaded && empty ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}
#endif

TEST(ReadDocumentFileTest, CallerEncodingIsExchanged) {
  struct Case {
    const char* name;
    const char* fixture;
    std::u16string callerIn;
    std::u16string callerOut;  // what the caller holds afterwards
    std::u16string readEncoding;
  } cases[] = {
      {"empty caller receives the mark's", "utf8-bom.xml", u"", u"UTF-8", u"UTF-8"},
      {"caller overrides the mark", "utf8-bom.xml", u"windows-1252", u"windows-1252", u"windows-1252"},
      {"caller overrides the declaration", "gbk-declared-gb2312.xml", u"big5", u"big5", u"big5"},
      {"wide name is not taken for bytes", "utf8.xml", u"UTF-16", u"UTF-8", u"UTF-8"},
      {"utf-16 file keeps its encoding", "utf16le-bom.xml", u"GBK", u"UTF-16LE", u"UTF-16LE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::u16string text, results, encoding = c.callerIn;
    std::uint32_t flags = 0;
    EXPECT_TRUE(ReadDocumentFile(Fixture(c.fixture).c_str(), &text, &results, &flags, &encoding));
    EXPECT_EQ(U8(encoding), U8(c.callerOut));
    EXPECT_NE(results.find(u"<read encoding=\"" + c.readEncoding + u"\""), std::u16string::npos) << U8(results);
  }
  // The caller's code page is the one used: UTF-8 bytes read as windows-1252.
  std::u16string text, encoding = u"windows-1252";
  ASSERT_TRUE(ReadDocumentFile(Fixture("utf8-bom.xml").c_str(), &text, nullptr, nullptr, &encoding));
  EXPECT_NE(text.find(u"å¹»"), std::u16string::npos);
}

// UTF-8 is decoded inside the text's own storage: every character, valid or
// not, must come out whole wherever it falls, the last bytes of the file
// and the blocks of ASCII the decoder widens at once included.
TEST(ReadDocumentFileTest, Utf8DecodesExactlyAtEveryDistanceFromTheEnd) {
  struct Case {
    const char* name;
    std::string bytes;       // placed after the ASCII run, or before it
    std::u16string decoded;
  } cases[] = {
      {"two-byte", "\xC3\xA9", u"é"},
      {"three-byte", "\xE4\xB8\xAD", u"中"},
      {"four-byte", "\xF0\x9F\x98\x80", u"😀"},
      {"lone lead byte", "\xC3", u"\uFFFD"},
      {"cut three-byte", "\xE4\xB8", u"\uFFFD"},
      {"stray continuation", "\x80\x80", u"\uFFFD\uFFFD"},
  };
  const testsupport::ScratchFolder scratch("xml-test");
  const std::filesystem::path path = scratch / "utf8-positions.xml";
  for (const Case& c : cases) {
    for (int run = 0; run <= 70; ++run) {
      for (bool runFirst : {true, false}) {
        SCOPED_TRACE(std::string(c.name) + ", ASCII run " + std::to_string(run) + (runFirst ? " before" : " after"));
        const std::string ascii(static_cast<size_t>(run), 'a');
        const std::string bytes = "<a>" + (runFirst ? ascii + c.bytes : c.bytes + ascii);
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        std::u16string text;
        ASSERT_TRUE(ReadDocumentFile(U16(path.string()).c_str(), &text, nullptr, nullptr, nullptr));
        const std::u16string wideRun(ascii.begin(), ascii.end());
        EXPECT_EQ(U8(text), U8(u"<a>" + (runFirst ? wideRun + c.decoded : c.decoded + wideRun)));
      }
    }
  }
}

}  // namespace
