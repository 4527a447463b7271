/*
 * Tests EncodingConverter's two-call use: Convert with a null destination and a target name gives
 * the output size in target units and sets capacity, then Convert with a buffer and a null name
 * writes that many units. It covers code-page byte encodings, conversions among UTF-8, UTF-16 and
 * UTF-32, refusals that give 0, the capacity bound, and FindCutLength, which reports how many
 * trailing source units are an unfinished character to carry into the next chunk.
 */
#include "xml/EncodingConverter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/text/CodePage.h"

namespace {

std::u16string ToUtf16(const char16_t* from, const std::string& bytes) {
  EncodingConverter converter(from, bytes.data(), static_cast<int>(bytes.size()));
  const int n = converter.Convert(nullptr, u"UTF-16");
  // The measuring call leaves capacity at the size it returned, so the writing call is bounded by
  // the buffer just sized.
  EXPECT_EQ(converter.capacity, n);
  std::u16string out(static_cast<size_t>(n), u'\0');
  // A null name reuses the target given to the measuring call.
  EXPECT_EQ(converter.Convert(out.data(), nullptr), n);
  return out;
}

std::string FromUtf16(const char16_t* to, const std::u16string& text, bool* loss = nullptr) {
  EncodingConverter converter(u"UTF-16", text.data(), static_cast<int>(text.size()));
  const int n = converter.Convert(nullptr, to);
  std::string out(static_cast<size_t>(n), '\0');
  EXPECT_EQ(converter.Convert(out.data(), nullptr), n);
  // usedDefaultChar tells whether some character had no mapping and was replaced by the default.
  if (loss) *loss = converter.usedDefaultChar != 0;
  return out;
}

TEST(ConverterTest, ByteEncodingsToAndFromUtf16) {
  EXPECT_EQ(ToUtf16(u"gb2312", "\xD6\xD0\x80"), u"中€");
  // An empty name and an unknown name both fall back to the system ANSI code page, which these
  // cases expect to read the two bytes as 中.
  EXPECT_EQ(ToUtf16(u"", "\xD6\xD0"), u"中");               // the ANSI code page
  EXPECT_EQ(ToUtf16(u"x-unknown", "\xD6\xD0"), u"中");      // unknown names too
  EXPECT_EQ(ToUtf16(u"UTF-8", "a\xFF"), u"a\uFFFD");
  // A conversion that is refused gives 0, so the helper returns an empty string.
  EXPECT_EQ(ToUtf16(u"UTF-16BE", "ab"), u"");               // not a byte encoding
  EXPECT_EQ(ToUtf16(u"x-iscii-de", "ab"), u"");             // not on this system
  bool loss = false;
  // é maps to one windows-1252 byte, but 中 has no mapping and becomes '?', which sets the loss
  // flag.
  EXPECT_EQ(FromUtf16(u"windows-1252", u"é中", &loss), "\xE9?");
  EXPECT_TRUE(loss);
  EXPECT_EQ(FromUtf16(u"gb18030", u"中", &loss), "\xD6\xD0");
  EXPECT_FALSE(loss);
  // gb18030 is a code page without loss detection.
  EXPECT_EQ(FromUtf16(u"UTF-16", u"a"), "");  // UTF-16 to UTF-16 is refused
}

TEST(ConverterTest, BetweenTwoByteEncodings) {
  const std::string gbk = "\xD6\xD0\xCE\xC4";
  EncodingConverter converter(u"GBK", gbk.data(), 4);
  const int n = converter.Convert(nullptr, u"UTF-8");
  // Two GBK characters of 2 bytes each become two 3-byte UTF-8 sequences: 6.
  ASSERT_EQ(n, 6);
  std::string out(6, '\0');
  EXPECT_EQ(converter.Convert(out.data(), nullptr), 6);
  EXPECT_EQ(out, "\xE4\xB8\xAD\xE6\x96\x87");
}

TEST(ConverterTest, Utf32Rows) {
  // U+1F600 lies beyond the 16-bit range, so it needs a surrogate pair in UTF-16 and 4 bytes in
  // UTF-8; with 1 byte for 'a' and 3 for 中, that gives 8.
  const std::vector<std::uint32_t> values = {'a', 0x4E2D, 0x1F600};
  {
    EncodingConverter converter(u"UTF-32", values.data(), 3);
    std::u16string out(static_cast<size_t>(converter.Convert(nullptr, u"UTF-16")), u'\0');
    converter.Convert(out.data(), nullptr);
    EXPECT_EQ(out, u"a中\U0001F600");
    std::string bytes(static_cast<size_t>(converter.Convert(nullptr, u"UTF-8")), '\0');
    converter.Convert(bytes.data(), nullptr);
    EXPECT_EQ(bytes, "a\xE4\xB8\xAD\xF0\x9F\x98\x80");
    // One converter is measured again with a new target; UTF-32 to GBK is refused with 0.
    EXPECT_EQ(converter.Convert(nullptr, u"GBK"), 0);
  }
  {
    // The trailing lone high surrogate has no UTF-32 value and comes out as '?'.
    const std::u16string text = u"a\U0001F600\xD800";
    EncodingConverter converter(u"UTF-16", text.data(), static_cast<int>(text.size()));
    std::vector<std::uint32_t> out(static_cast<size_t>(converter.Convert(nullptr, u"UTF-32")));
    converter.Convert(out.data(), nullptr);
    EXPECT_EQ(out, (std::vector<std::uint32_t>{'a', 0x1F600, '?'}));
  }
  {
    // The invalid byte 0xFF becomes '?' when converting to UTF-32, where the same byte gives
    // U+FFFD when converting to UTF-16.
    const std::string text = "a\xE4\xB8\xAD\xFF";
    EncodingConverter converter(u"UTF-8", text.data(), static_cast<int>(text.size()));
    std::vector<std::uint32_t> out(static_cast<size_t>(converter.Convert(nullptr, u"UTF-32")));
    converter.Convert(out.data(), nullptr);
    EXPECT_EQ(out, (std::vector<std::uint32_t>{'a', 0x4E2D, '?'}));
    EncodingConverter gbk(u"GBK", text.data(), 2);
    EXPECT_EQ(gbk.Convert(nullptr, u"UTF-32"), 0);
  }
}

TEST(ConverterTest, NeverWritesBeyondCapacity) {
  const std::vector<std::uint32_t> values(10, 0x4E2D);
  EncodingConverter converter(u"UTF-32", values.data(), 10);
  char out[8] = {};
  // Each 中 takes 3 UTF-8 bytes, so with capacity 7 two characters fit (6 bytes) and a third would
  // need 9; conversion stops at whole characters.
  converter.capacity = 7;
  EXPECT_EQ(converter.Convert(out, u"UTF-8"), 6);
  const std::string text = "abcdef";
  EncodingConverter bytes(u"UTF-8", text.data(), 6);
  char16_t small[4];
  bytes.capacity = 4;
  EXPECT_EQ(bytes.Convert(small, u"UTF-16"), 0);  // the system refuses a short destination
}

int CutOf(const char16_t* from, const std::string& bytes, bool expectFound = true) {
  EncodingConverter converter(from, bytes.data(), static_cast<int>(bytes.size()));
  int cut = -1;
  // cut stays -1 when nothing is reported.
  EXPECT_EQ(converter.FindCutLength(&cut), expectFound);
  return cut;
}

TEST(ConverterTest, FindCutLength) {
  const std::string text = "<a>text ";
  struct Case {
    const char* name;
    const char16_t* from;
    std::string bytes;
    int cut;  // -1: a double-byte probe, which may give back whole characters too
  } cases[] = {
      {"utf-8 complete", u"UTF-8", text + "\xE4\xB8\xAD", 0},
      {"utf-8 cut after one of three", u"UTF-8", text + "\xE4", 1},
      {"utf-8 cut after two of three", u"UTF-8", text + "\xE4\xB8", 2},
      {"utf-8 cut after three of four", u"UTF-8", text + "\xF0\x9F\x98", 3},
      {"utf-8 four complete", u"UTF-8", text + "\xF0\x9F\x98\x80", 0},
      {"utf-8 ascii", u"UTF-8", text, 0},
      {"windows-1252 never cuts", u"windows-1252", text + "\xD6", 0},
      {"empty", u"UTF-8", "", 0},
      {"gbk trailing lead byte", u"gb2312", text + "\xD6\xD0\xCE\xC4\xD6", -1},
      {"ansi trailing lead byte", u"", text + "\xD6\xD0\xD6", -1},
      {"unknown name, trailing lead byte", u"x-unknown", text + "\xD6\xD0\xD6", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int cut = CutOf(c.from, c.bytes);
    // Exact cases compare the carried count directly; for example, "\xF0\x9F\x98" is three of a
    // four-byte sequence, so 3 go back.
    if (c.cut >= 0) {
      EXPECT_EQ(cut, c.cut);
      continue;
    }
    // At least the lead byte goes back, and what goes back converts, in
    // front of the next chunk's trail byte, to the text of the whole.
    EXPECT_GE(cut, 1);
    // kept is what converts now; the carried tail plus one more byte stands in for the next chunk,
    // and the two outputs must join to the output of the whole.
    const std::string kept = c.bytes.substr(0, c.bytes.size() - static_cast<size_t>(cut));
    EXPECT_EQ(ToUtf16(c.from, kept) + ToUtf16(c.from, c.bytes.substr(kept.size()) + "\xD0"),
              ToUtf16(c.from, c.bytes + "\xD0"));
  }
  // A UTF-16 source ending in a lone high surrogate reports a cut of 2, and a complete surrogate
  // pair at the end reports 0.
  const std::u16string high = u"ab\xD83D";
  EncodingConverter utf16(u"UTF-16", high.data(), 3);
  int cut = -1;
  EXPECT_TRUE(utf16.FindCutLength(&cut));
  EXPECT_EQ(cut, 2);
  const std::u16string pair = u"ab\U0001F600";
  EncodingConverter complete(u"UTF-16", pair.data(), 4);
  EXPECT_TRUE(complete.FindCutLength(&cut));
  EXPECT_EQ(cut, 0);
}

}  // namespace
