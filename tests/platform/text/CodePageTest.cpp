/*
 * Tests conversion between code-page bytes and UTF-16. The two helpers call each converter twice:
 * first with no buffer to learn the length, then into a buffer of that size, and they expect both
 * calls to agree. Cases cover byte-exact round trips, the settable ANSI code page, replacement
 * characters for bad input, the used-default flag, refusals that return 0 and set the thread's
 * last error, stateful encodings, long texts, and the UTF-8 decoder's block alignment.
 */
#include "platform/text/CodePage.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text/LastError.h"
#include "platform/text/Utf.h"

namespace platform {
namespace {

// When the sizing call gives 0, for a refusal or for empty input, the second call is skipped and
// the result is empty.
std::u16string ToUtf16(int codePage, const std::string& bytes) {
  const int n = MultiByteToUtf16(codePage, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::u16string out(static_cast<size_t>(n), u'\0');
  if (n > 0) {
    EXPECT_EQ(n, MultiByteToUtf16(codePage, bytes.data(), static_cast<int>(bytes.size()), out.data(), n));
  }
  return out;
}

// The same usedDefault pointer goes to both calls, so the flag reflects the second one as well.
std::string FromUtf16(int codePage, const std::u16string& text, int32_t* usedDefault = nullptr) {
  const int n = Utf16ToMultiByte(codePage, text.data(), static_cast<int>(text.size()), nullptr, 0, usedDefault);
  std::string out(static_cast<size_t>(n), '\0');
  if (n > 0) {
    EXPECT_EQ(n, Utf16ToMultiByte(codePage, text.data(), static_cast<int>(text.size()), out.data(), n, usedDefault));
  }
  return out;
}

struct RoundTrip {
  const char* name;
  int codePage;
  std::string bytes;
  std::u16string text;
};

// Byte-exact both ways for the code pages lists are written in.
TEST(CodePageTest, RoundTripsAreByteExact) {
  // Each case must convert exactly in both directions, so no byte is lost or rewritten on the way
  // back.
  const RoundTrip cases[] = {
      {"gbk", 936, "\xD6\xD0\xCE\xC4<a/>", u"中文<a/>"},
      {"gbk euro at 0x80", 936, "\x80", u"€"},
      {"gb18030 four-byte", 54936, "\x81\x30\x81\x30\x94\x39\xFC\x36", u"\u0080\U0001F600"},
      {"shift-jis", 932, "\x93\xFA\x96\x7B", u"日本"},
      {"big5", 950, "\xA4\xA4\xA4\xE5", u"中文"},
      {"uhc", 949, "\xC7\xD1\xB1\xDB", u"한글"},
      {"windows-1252", 1252, "caf\xE9 \x80", u"café €"},
      {"utf-8", 65001, "\xE4\xB8\xAD\xF0\x9F\x98\x80", u"中\U0001F600"},
  };
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ToUtf16(c.codePage, c.bytes), c.text);
    EXPECT_EQ(FromUtf16(c.codePage, c.text), c.bytes);
  }
}

// The ANSI page defaults to 936, and kCodePageAnsi follows SetAnsiCodePage, so the same two bytes
// decode differently under 1252. The checks are EXPECT, not ASSERT, so the final reset to 936
// always runs for later tests.
TEST(CodePageTest, AnsiCodePageIsChineseAndSettable) {
  EXPECT_EQ(AnsiCodePage(), 936);
  EXPECT_EQ(ToUtf16(kCodePageAnsi, "\xD6\xD0"), u"中");
  SetAnsiCodePage(1252);
  EXPECT_EQ(ToUtf16(kCodePageAnsi, "\xD6\xD0"), u"ÖÐ");
  SetAnsiCodePage(936);
}

// Invalid input turns into U+FFFD. A sequence cut off at the end gives one replacement, while the
// encoded surrogate gives three and the overlong form two, one per byte.
TEST(CodePageTest, InvalidBytesBecomeReplacementCharacters) {
  struct Case {
    const char* name;
    int codePage;
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {"utf-8 bad lead", 65001, "a\xFF" "b", u"a\uFFFDb"},
      {"utf-8 cut at end", 65001, "a\xE4\xB8", u"a\uFFFD"},
      {"utf-8 surrogate", 65001, "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"utf-8 overlong", 65001, "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"gbk lone lead at end", 936, "a\xD6", u"a\uFFFD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ToUtf16(c.codePage, c.bytes), c.text);
  }
}

// An unmappable character or a lone surrogate becomes '?' and sets the flag to 1. The flag is
// reset before each case so a stale 1 cannot pass, and plain text leaves it 0.
TEST(CodePageTest, UnmappableCharacterSetsUsedDefault) {
  int32_t usedDefault = 0;
  EXPECT_EQ(FromUtf16(1252, u"a中b", &usedDefault), "a?b");
  EXPECT_EQ(usedDefault, 1);
  usedDefault = 0;
  EXPECT_EQ(FromUtf16(936, u"中\U0001F600", &usedDefault), "\xD6\xD0?");
  EXPECT_EQ(usedDefault, 1);
  usedDefault = 0;
  EXPECT_EQ(FromUtf16(936, std::u16string(u"x\xD800"), &usedDefault), "x?");
  EXPECT_EQ(usedDefault, 1);
  usedDefault = 0;
  EXPECT_EQ(FromUtf16(936, u"plain", &usedDefault), "plain");
  EXPECT_EQ(usedDefault, 0);
}

TEST(CodePageTest, RefusedConversionsGiveZeroAndAnError) {
  char16_t out[8];
  char bytes[8];
  // A code page glibc lacks, the UTF-16 forms, a destination too small, no source.
  EXPECT_EQ(MultiByteToUtf16(57002, "a", 1, out, 8), 0);
  EXPECT_EQ(LastError(), kErrorInvalidParameter);
  EXPECT_EQ(MultiByteToUtf16(1200, "a\0", 2, out, 8), 0);
  EXPECT_EQ(Utf16ToMultiByte(1200, u"a", 1, bytes, 8, nullptr), 0);
  EXPECT_EQ(MultiByteToUtf16(936, "abc", 3, out, 2), 0);
  EXPECT_EQ(LastError(), kErrorInsufficientBuffer);
  EXPECT_EQ(MultiByteToUtf16(65001, "abc", 3, out, 2), 0);
  EXPECT_EQ(Utf16ToMultiByte(936, u"中", 1, bytes, 1, nullptr), 0);
  EXPECT_EQ(MultiByteToUtf16(936, "", 0, out, 8), 0);
  // The iconv name used for each page; a page with no mapping gives nullptr.
  EXPECT_EQ(IconvNameForCodePage(936), std::string("CP936"));
  EXPECT_EQ(IconvNameForCodePage(54936), std::string("GB18030"));
  EXPECT_EQ(IconvNameForCodePage(52936), nullptr);
}

TEST(CodePageTest, StatefulEncodingsShiftBackAtTheEnd) {
  // The stateful encoding brackets the two-byte run with escape sequences before the ASCII letter,
  // and decoding that output restores the text.
  const std::string jis = FromUtf16(50220, u"日本a");
  EXPECT_EQ(jis, "\x1B$BF|K\\\x1B(Ba");
  EXPECT_EQ(ToUtf16(50220, jis), u"日本a");
}

// There are 20,000 repeats of a character taking two bytes plus one ASCII byte, so the output must
// be 3 · 20,000 = 60,000 bytes and must round-trip whole.
TEST(CodePageTest, LongTextsConvertAcrossTheScratchBuffer) {
  std::u16string text;
  for (int i = 0; i < 20000; ++i) text += u"中a";
  const std::string bytes = FromUtf16(936, text);
  EXPECT_EQ(bytes.size(), 60000u);
  EXPECT_EQ(ToUtf16(936, bytes), text);
}

TEST(Utf8DecoderTest, MatchesTheReferenceAcrossTheAsciiFastPath) {
  // Every alignment of a non-ASCII character around 16-byte blocks.
  for (int pad = 0; pad < 40; ++pad) {
    // Pad 0..39 moves the three-byte character through every offset against 16-byte blocks. Twenty
    // ASCII bytes follow, then a four-byte character that becomes a surrogate pair, and a final
    // invalid byte that becomes U+FFFD.
    const std::string bytes = std::string(static_cast<size_t>(pad), 'x') + "\xE4\xB8\xAD" + std::string(20, 'y') + "\xF0\x9F\x98\x80\xFF";
    const std::u16string expected = std::u16string(static_cast<size_t>(pad), u'x') + u"中" + std::u16string(20, u'y') + u"\U0001F600\uFFFD";
    EXPECT_EQ(Utf8ToUtf16(bytes), expected) << pad;
  }
}

}  // namespace
}  // namespace platform
