#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/text/Utf.h"
#include "platform/text/WideNumber.h"
#include "xml/EntityTable.h"
#include "xml/XmlMarkup.h"
#include "xml/XmlTokenCursor.h"

namespace {

std::string U8(const std::u16string& s) { return platform::Utf16ToUtf8(s); }

// FindAttribute from just after the '<'; returns the value, or "<none>".
std::u16string Attribute(const char16_t* tag, const char16_t* name, std::uint32_t flags = 0) {
  XmlTokenCursor cursor(tag, 1, flags);
  if (!cursor.FindAttribute(name)) return u"<none>";
  return cursor.TokenText();
}

TEST(FindAttribute, EdgeCases) {
  struct Case {
    const char16_t* tag;
    const char16_t* name;
    const char16_t* value;
  } cases[] = {
      {u"<list gametype=\"A\" url='B'/>", u"url", u"B"},
      {u"<list gametype=\"A\" url='B'/>", u"gametype", u"A"},
      {u"<list gametype=\"A\" url='B'/>", u"list", u"<none>"},      // the tag name is no attribute
      {u"<list gametype=\"A\" url='B'/>", u"GAMETYPE", u"<none>"},  // exact case
      {u"<a b = \"1\" c=2>", u"b", u"1"},                          // white space around '='
      {u"<a b = \"1\" c=2>", u"c", u"2"},
      {u"<a b=c/>", u"b", u"c/"},                                  // unquoted runs through '/'
      {u"<option selected>", u"selected", u"selected"},            // no value: its own name
      {u"<option selected disabled>", u"selected", u"selected"},
      {u"<option selected/>", u"selected", u"selected"},
      {u"<a x=\"1\" x=\"2\">", u"x", u"1"},                        // first of a name wins
      {u"<a b=\"x>y\">", u"b", u"x>y"},                            // quoted '>'
      {u"<a bc=\"1\" b=\"2\">", u"b", u"2"},                       // a name that prefixes another
      {u"<a b=\"1\" bc=\"2\">", u"bc", u"2"},
      {u"<a b=\"1\">", u"bc", u"<none>"},
      {u"<a b=\"unclosed>", u"b", u"unclosed>"},                  // unclosed quote runs to the end
      {u"<a b=", u"b", u""},                                       // empty value at the end
      {u"<a b=\"\" c=\"3\">", u"b", u""},
      {u"<a b \"q\">", u"b", u"b"},                                // quoted string without '='
      {u"<a \"x\" b=1>", u"b", u"1"},                              // stray quoted string passed over
      {u"<a c=1 ? b=2>", u"b", u"<none>"},                          // '?' ends the scan
      {u"<a c=\"b\" d=2>", u"b", u"<none>"},                        // a value is not a name
  };
  for (const Case& c : cases)
    EXPECT_EQ(U8(Attribute(c.tag, c.name)), U8(c.value)) << U8(c.tag) << " / " << U8(c.name);
  EXPECT_EQ(U8(Attribute(u"<list GameType='A'>", u"gametype", XDF_IGNORE_CASE)), "A");
}

TEST(FindAttribute, CursorStateForWriters) {
  // Found: mark and gap locate the name; quoted flag follows the value.
  XmlTokenCursor found(u"<e a='1'  b=\"2\"/>", 1, 0);
  ASSERT_TRUE(found.FindAttribute(u"b"));
  EXPECT_EQ(found.attrMark, 8);
  EXPECT_EQ(found.attrGap, 2);
  EXPECT_TRUE(found.flags & XCF_QUOTED);
  EXPECT_EQ(found.position, 15);  // after the closing quote

  // Not found: position lies after the tag's last word, before '/>' and its white space.
  XmlTokenCursor missing(u"<e a='1' b=2 />", 1, 0);
  EXPECT_FALSE(missing.FindAttribute(u"c"));
  EXPECT_EQ(missing.position, 12);
  XmlTokenCursor open(u"<e a", 1, 0);
  EXPECT_FALSE(open.FindAttribute(u"c"));
  EXPECT_EQ(open.position, 4);
}

TEST(UnescapeMarkup, References) {
  struct Case {
    const char16_t* text;
    std::u16string expected;
  } cases[] = {
      {u"1&amp;2&#60;&#x3E;", u"1&2<>"},
      {u"&lt;&gt;&quot;&apos;", u"<>\"'"},
      {u"&agrave;", u"\u00e0"},
      {u"&Agrave;", u"\u00c0"},
      {u"&AGRAVE;", u"\u00c0"},   // neither member's case: the capitalised member
      {u"&dArr;&darr;", u"\u21d3\u2193"},
      {u"&Prime;&prime;&PRIME;", u"\u2033\u2032\u2033"},
      {u"&AMP;&Amp;", u"&&"},
      {u"&thetasym;&euro;", u"\u03d1\u20ac"},
      {u"&#x1F600;", u"\xD83D\xDE00"},
      {u"&#128512;", u"\xD83D\xDE00"},
      {u"&#X41;&#65abc;", u"AA"},  // folded 'X'; digits stop at the first non-digit
      {u"&#x0x41;&# 66;&#+67;", u"ABC"},  // the number reader's prefix, white space and sign
      {u"&#12345678;", u"&#12345678;"},   // above U+10FFFF: kept as written
      {u"&#x10FFFF;", u"\xDBFF\xDFFF"},
      {u"&#x110000;", u"&#x110000;"},
      {u"&#-1;&#x-41;&#99999999;", u"&#-1;&#x-41;&#99999999;"},
      {u"&#0;&#;&#x;", u"&#0;&#;&#x;"},
      {u"&amp", u"&amp"},
      {u"&abcdefghij;", u"&abcdefghij;"},  // ten characters: too long
      {u"&#123456789;", u"&#123456789;"},  // ten characters with '#'
      {u"&nosuch;", u"&nosuch;"},
      {u"&amp;lt;", u"&lt;"},              // read once
      {u"&&amp;", u"&&"},
      {u"&a b&lt;", u"&a b<"},             // the would-be name runs to ';' and fails
      {u"&\u00e9;", u"&\u00e9;"},
      {u"", u""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(U8(UnescapeMarkup(c.text, -1, 0)), U8(c.expected)) << U8(c.text);
  // An explicit length stops before a reference's ';'.
  EXPECT_EQ(U8(UnescapeMarkup(u"a&amp;", 5, 0)), "a&amp");
  EXPECT_EQ(U8(UnescapeMarkup(u"a&amp;b", 6, 0)), "a&");
}

TEST(UnescapeMarkup, WhiteSpaceModes) {
  struct Case {
    const char16_t* text;
    std::uint32_t flags;
    const char16_t* expected;
  } cases[] = {
      {u"  a \t b  ", XDF_COLLAPSE_WHITESPACE, u"a b"},
      {u"  a \t b  ", XDF_TRIM_WHITESPACE, u"a \t b"},
      {u"  a \t b  ", XDF_TRIM_WHITESPACE | XDF_COLLAPSE_WHITESPACE, u"a b"},
      {u"  a \t b  ", 0, u"  a \t b  "},
      {u"a &amp;", XDF_COLLAPSE_WHITESPACE, u"a &"},
      {u"a &amp;", XDF_TRIM_WHITESPACE, u"a &"},
      {u" &amp; ", XDF_COLLAPSE_WHITESPACE, u"&"},
      {u"\r\n", XDF_COLLAPSE_WHITESPACE, u""},
      {u"a\r\nb", XDF_COLLAPSE_WHITESPACE, u"a b"},
  };
  for (const Case& c : cases) EXPECT_EQ(U8(UnescapeMarkup(c.text, -1, c.flags)), U8(c.expected));
}

TEST(EscapeMarkup, Flags) {
  struct Case {
    const char16_t* text;
    std::uint32_t flags;
    const char16_t* expected;
  } cases[] = {
      {u"a<b & c>d", 0, u"a&lt;b &amp; c&gt;d"},
      {u"\"'", 0, u"\"'"},
      {u"\"'", XWF_ESCAPE_QUOTES, u"&quot;&apos;"},
      {u"&amp; & &x;", XWF_KEEP_REFERENCES, u"&amp; &amp; &x;"},
      {u"&amp; & &x;", 0, u"&amp;amp; &amp; &amp;x;"},
      {u"&#65;&#x41;&anything;", XWF_KEEP_REFERENCES, u"&#65;&#x41;&anything;"},
      {u"& &; &a", XWF_KEEP_REFERENCES, u"&amp; &amp;; &amp;a"},
      {u"&a#;", XWF_KEEP_REFERENCES, u"&amp;a#;"},
      {u"&\u00e9t\u00e9;&_:.-9;", XWF_KEEP_REFERENCES, u"&\u00e9t\u00e9;&_:.-9;"},
      {u"x\"<y", XWF_KEEP_REFERENCES | XWF_ESCAPE_QUOTES | XWF_CDATA, u"x&quot;&lt;y"},
      {u"\x01\u4e2d", 0, u"\x01\u4e2d"},
      {u"", 0, u""},
  };
  for (const Case& c : cases) EXPECT_EQ(U8(EscapeMarkup(c.text, c.flags)), U8(c.expected)) << U8(c.text);
}

TEST(WrapCdataSection, SplitsEveryTerminator) {
  EXPECT_EQ(U8(WrapCdataSection(u"a]]>b")), "<![CDATA[a]]]]><![CDATA[>b]]>");
  EXPECT_EQ(U8(WrapCdataSection(u"]]>]]>")), "<![CDATA[]]]]><![CDATA[>]]]]><![CDATA[>]]>");
  EXPECT_EQ(U8(WrapCdataSection(u"]]]>>")), "<![CDATA[]]]]]><![CDATA[>>]]>");
  EXPECT_EQ(U8(WrapCdataSection(u"")), "<![CDATA[]]>");
}

// The table's measured layout catches a mistyped or misplaced entry.
TEST(EntityTable, Layout) {
  int entries = 0, used = 0, longestChain = 0, longestName = 0;
  for (unsigned b = 0; b < kEntityBuckets; ++b) {
    int chain = 0;
    for (const char16_t* p = EntityTable[b]; *p;) {
      const int length = *p - u'0';
      const std::u16string name(p + 5, static_cast<size_t>(length));
      EXPECT_EQ(SumHash(name.c_str(), kEntityBuckets), b) << U8(name);
      EXPECT_TRUE(std::none_of(name.begin(), name.end(), [](char16_t c) { return c >= u'A' && c <= u'Z'; }));
      longestName = std::max(longestName, length);
      ++chain;
      p += 5 + length;
    }
    entries += chain;
    used += chain > 0;
    longestChain = std::max(longestChain, chain);
  }
  EXPECT_EQ(entries, 253);
  EXPECT_EQ(used, 93);
  EXPECT_EQ(kEntityBuckets - used, 37u);
  EXPECT_EQ(longestChain, 6);
  EXPECT_EQ(longestName, 8);
  EXPECT_EQ(LookUpEntity(u"nbsp", 4), 0xA0);
  EXPECT_EQ(LookUpEntity(u"diams", 5), 0x2666);
  EXPECT_EQ(LookUpEntity(u"OElig", 5), 0x152);
  EXPECT_EQ(LookUpEntity(u"oelig", 5), 0x153);
  EXPECT_EQ(LookUpEntity(u"THORN", 5), 0xDE);
  EXPECT_EQ(LookUpEntity(u"eth", 3), 0xF0);
}

TEST(WideNumber, ReadsLikeWcstol) {
  struct Case {
    const char16_t* text;
    int base;
    std::int64_t value;
    int consumed;
  } cases[] = {
      {u"65", 10, 65, 2},
      {u"  \t-12x", 10, -12, 6},
      {u"+7", 10, 7, 2},
      {u"0x1F600", 16, 0x1F600, 7},
      {u"1f", 16, 0x1F, 2},
      {u"0x", 16, 0, 1},        // "0" read, "x" left
      {u"x", 16, 0, 0},
      {u"-", 10, 0, 0},
      {u"", 10, 0, 0},
      {u"012", 0, 10, 3},       // base 0 picks octal
      {u"99999999999999999999", 10, INT64_MAX, 20},
      {u"-99999999999999999999", 10, INT64_MIN, 21},
      {u"\uff11", 10, 0, 0},    // only ASCII digits
  };
  for (const Case& c : cases) {
    const char16_t* end = nullptr;
    EXPECT_EQ(platform::WideToInteger(c.text, &end, c.base), c.value) << U8(c.text);
    EXPECT_EQ(end - c.text, c.consumed) << U8(c.text);
  }
}

}  // namespace
