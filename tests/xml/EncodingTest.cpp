/*
 * Checks the text-encoding helpers against fixed tables: lookup from encoding name to code page,
 * the code page sets, UTF-8 validation and decoding, UTF-16 decoding, UTF-8 encoding, byte
 * swapping and detection of the encoding a text declares. Each test loops over rows of inputs and
 * expected results. A failure message names its row, because inside a loop the row would otherwise
 * be hidden.
 */
#include "xml/XmlEncoding.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text/Utf.h"

namespace {

TEST(EncodingNameTest, LooksUpNamesAsTheTableSays) {
  // Names match in any case, so Utf-8 and UTF-8 both give 65001. The UTF-32 prefix rule matches
  // only the upper-case spelling, which is why UTF-32xyz gives 65005 while Utf-32 gives 12000. One
  // trailing space is tolerated and two are not.
  struct Case {
    const char16_t* name;
    int codePage;
  } cases[] = {
      {u"UTF-8", 65001},       {u"Utf-8", 65001},        {u"utf8", 65001},
      {u"GBK", 936},           {u"gb2312", 936},         {u"gb18030", 54936},
      {u"UTF-16LE", 1200},     {u"UTF-16", 1200},        {u"UTF-16BE", 1201},
      {u"UTF-32", 65005},      {u"UTF-32BE", 65005},     {u"UTF-32xyz", 65005},  // prefix rule
      {u"utf-32", 12000},      {u"utf-32be", 12001},     {u"Utf-32", 12000},
      {u"", 0},                {u"x-unknown", -1},       {u"shifft_jis", 932},
      {u"cp1256", 1256},       {u"cp1256 ", 1256},       {u"cp1256  ", -1},
      {u"ks_c_5601-1987", 949}, {u"BIG5", 950},          {u"windows-1252", 1252},
      {u"_iso-2022-jp$sio", 50222}, {u"iso_646.irv:1991", 20127},
      {u"extended_unix_code_packed_format_for_japanese", 20932},  // the longest name
      {u"中文", -1},
  };
  for (const Case& c : cases) {
    // The name is converted to UTF-8 only so a failing row shows which name it was.
    EXPECT_EQ(EncodingNameToCodePage(c.name), c.codePage) << platform::Utf16ToUtf8(c.name);
  }
  // A 100-unit name matches nothing and gives -1. The same run after UTF-32 still gives 65005, so
  // the prefix rule applies however long the rest is.
  const std::u16string tooLong(100, u'a');
  EXPECT_EQ(EncodingNameToCodePage(tooLong.c_str()), -1);
  EXPECT_EQ(EncodingNameToCodePage((u"UTF-32" + tooLong).c_str()), 65005);
  // A null name gives 0, the same as the empty name.
  EXPECT_EQ(EncodingNameToCodePage(nullptr), 0);
}

TEST(EncodingNameTest, CodePageSets) {
  for (int cp : {50220, 52936, 54936, 57002, 57011, 65000, 65001}) EXPECT_TRUE(CodePageWithoutLossCheck(cp)) << cp;
  for (int cp : {0, 936, 1252, 1200, 57012}) EXPECT_FALSE(CodePageWithoutLossCheck(cp)) << cp;
  // 65001 is outside the multi-byte set, while 54936 is in both this set and the no-loss-check
  // set.
  for (int cp : {874, 932, 936, 949, 950, 54936, 20833}) EXPECT_TRUE(IsMultiByteCodePage(cp)) << cp;
  for (int cp : {1252, 65001, 1200, 20127}) EXPECT_FALSE(IsMultiByteCodePage(cp)) << cp;
}

TEST(Utf8RoutineTest, ValidityTest) {
  struct Case {
    const char* name;
    std::string bytes;
    bool valid;
    int nonAscii;
    bool cutAtEnd;
  } cases[] = {
      {"ascii", "abc", true, 0, false},
      {"one chinese character", "\xE4\xB8\xAD", true, 1, false},
      {"cut at end", "\xE4\xB8", false, 1, true},
      {"ascii inside a sequence", "\xE4\x41", false, 1, false},
      {"gbk passes leniently", "\xD6\xD0", true, 1, false},
      {"zero byte ends the test", std::string("a\0\xFF", 3), true, 0, false},
      {"lead byte F8", "\xF8", false, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both outputs start at values the call must overwrite: -1 for the count and the opposite of
    // the expected flag. A call that leaves them alone therefore fails.
    int nonAscii = -1;
    bool cut = !c.cutAtEnd;
    // The lenient rows fix these rules: any byte at or above 0x80 is accepted after a lead byte,
    // so D6 D0 passes. Only an ASCII byte inside a sequence fails. A zero byte stops the check
    // even when the given length runs past it.
    EXPECT_EQ(IsValidUtf8(c.bytes.data(), static_cast<int>(c.bytes.size()), &nonAscii, &cut), c.valid);
    EXPECT_EQ(nonAscii, c.nonAscii);
    EXPECT_EQ(cut, c.cutAtEnd);
  }
  EXPECT_TRUE(IsValidUtf8("abc", 3, nullptr, nullptr));
}

TEST(Utf8RoutineTest, LenientDecoder) {
  struct Case {
    std::string bytes;
    int value;
    int consumed;
  } cases[] = {
      {"A", 'A', 1},
      {"\xC3\xA9", 0xE9, 2},
      {"\xF8\x80", -1, 1},
      {"\xE4\xB8\xAD", 0x4E2D, 3},
      {"\xE4\x41", -1, 1},                     // the cursor stays on the ASCII byte
      {"\xE4\xB8", -1, 2},                     // cut
      {"\xC0\xAF", 0x2F, 2},                   // over-long form passes
      {"\x9F\x98", 0x7D8, 2},                  // continuation byte taken as a lead
      {"\xF0\x9F\x98\x80", 0x1F600, 4},
  };
  for (const Case& c : cases) {
    const char* p = c.bytes.data();
    // On a fault the decoder returns -1 and leaves the cursor on the first byte it did not use. A
    // continuation byte taken as a lead still decodes: for 9F 98, (0x9F & 0x1F) << 6 | (0x98 &
    // 0x3F) = 0x7C0 | 0x18 = 0x7D8.
    EXPECT_EQ(DecodeUtf8Char(&p, c.bytes.data() + c.bytes.size()), c.value);
    EXPECT_EQ(p - c.bytes.data(), c.consumed);
  }
}

TEST(UtfRoutineTest, Utf16DecodeAppendAndSwap) {
  const char16_t pair[] = {0xD83D, 0xDE00, 0};
  const char16_t* p = pair;
  EXPECT_EQ(DecodeUtf16Char(&p, pair + 2), 0x1F600);
  EXPECT_EQ(p, pair + 2);
  p = pair;
  EXPECT_EQ(DecodeUtf16Char(&p, pair + 1), -1);  // lone surrogate at the end
  const char16_t beforeNul[] = {0xD83D, 0};
  p = beforeNul;
  // A high surrogate followed by a unit that is no low surrogate gives -1, even when the end bound
  // leaves room.
  EXPECT_EQ(DecodeUtf16Char(&p, beforeNul + 2), -1);

  struct Case {
    std::uint32_t value;
    std::string bytes;
  } cases[] = {
      {0x41, "A"}, {0xE9, "\xC3\xA9"}, {0x4E2D, "\xE4\xB8\xAD"}, {0x1F600, "\xF0\x9F\x98\x80"},
      {0xFFFFFFFF, "\xF7\xBF\xBF\xBF"},  // unsigned: a negative value takes four bytes
  };
  for (const Case& c : cases) {
    char out[4];
    int count = 0;
    AppendUtf8Char(c.value, out, &count);
    EXPECT_EQ(std::string(out, static_cast<size_t>(count)), c.bytes);
    int counted = 0;
    // With a null buffer the call only counts, and that count must equal the bytes written above.
    AppendUtf8Char(c.value, nullptr, &counted);
    EXPECT_EQ(counted, count);
  }

  char16_t units[] = {0x1234, 0xFF00};
  // Each unit is swapped in place: 0x1234 becomes 0x3412 and 0xFF00 becomes 0x00FF.
  SwapByteOrder16(units, 2);
  EXPECT_EQ(units[0], 0x3412);
  EXPECT_EQ(units[1], 0x00FF);
}

// A declaration counts only at offset 0, with version before encoding, and its names may be in any
// case. Otherwise the first meta with http-equiv in the head of a document whose first start tag
// is html is used. If that meta's content has no charset, the result is empty and later metas are
// not searched.
TEST(DeclaredEncodingTest, DeclarationAndMeta) {
  struct Case {
    const char* name;
    std::u16string text;
    std::u16string encoding;
  } cases[] = {
      {"declaration", u"<?xml version='1.0' encoding='gb2312'?><a/>", u"gb2312"},
      {"double quotes", u"<?xml version=\"1.0\" encoding=\"GBK\"?>", u"GBK"},
      {"upper-case name", u"<?XML version='1.0' ENCODING='big5'?>", u"big5"},
      {"leading white space", u" <?xml version='1.0' encoding='gb2312'?>", u""},
      {"encoding before version", u"<?xml encoding='gb2312'?>", u""},
      {"no encoding", u"<?xml version='1.0'?><a/>", u""},
      {"other instruction first", u"<?php x?><html><head><meta http-equiv='Content-Type' content='text/html; charset=big5'>", u"big5"},
      {"meta", u"<html><head><meta http-equiv='Content-Type' content='text/html; charset=utf-8'></head>", u"utf-8"},
      {"meta upper case", u"<HTML><HEAD><META HTTP-EQUIV=\"content-type\" CONTENT=\"text/html;charset=GB2312\">", u"GB2312"},
      {"meta after head", u"<html><head></head><meta http-equiv='Content-Type' content='text/html; charset=utf-8'>", u""},
      {"meta without http-equiv", u"<html><meta charset='utf-8'><meta http-equiv='Content-Type' content='text/html; charset=gbk'>", u"gbk"},
      {"content without charset", u"<html><meta http-equiv='Content-Type' content='text/html'><meta http-equiv='Content-Type' content='charset=gbk'>", u""},
      {"charset at the end", u"<html><meta http-equiv='Content-Type' content=charset=", u""},
      {"first start tag not html", u"<root><html><meta http-equiv='Content-Type' content='charset=gbk'>", u""},
      {"empty", u"", u""},
      {"broken markup", u"<html><meta http-equiv='Content-Type' content='text/html; charset=", u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DetectDeclaredEncoding(c.text), c.encoding) << c.name;
  }
}

}  // namespace
