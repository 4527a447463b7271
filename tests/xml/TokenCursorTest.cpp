/*
 * Tests for the token cursor and the name routines: splitting markup into word and delimiter
 * tokens, skipping whitespace, matching a name only when a non-name character follows it, case
 * folding limited to ASCII letters, a modular sum hash, and UTF-16 encoding of code points. The
 * helper Tokens drains a cursor into a vector, so each expectation compares a whole token
 * sequence.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xml/XmlTokenCursor.h"

namespace {

// Starting at `from` lets a caller skip the leading '<', so the tag name is the first token; flags
// 0 keeps matching case-sensitive.
std::vector<std::u16string> Tokens(const char16_t* text, int from) {
  XmlTokenCursor cursor(text, from, 0);
  std::vector<std::u16string> tokens;
  while (cursor.NextToken()) tokens.push_back(cursor.TokenText());
  return tokens;
}

TEST(TokenCursor, NextTokenSplitsAStartTagIntoWordsAndDelimiters) {
  // Quotes, '=' and '>' each come out as one-character tokens, while whitespace produces no token
  // at all.
  const std::vector<std::u16string> expected = {u"list", u"url", u"=", u"\"", u"x", u"\"", u">"};
  EXPECT_EQ(Tokens(u"<list url=\"x\">", 1), expected);
  EXPECT_EQ(Tokens(u"a\\b;c!d?e", 0),
            (std::vector<std::u16string>{u"a", u"\\", u"b", u";", u"c", u"!", u"d", u"?", u"e"}));
  EXPECT_TRUE(Tokens(u" \t\r\n", 0).empty());
}

TEST(TokenCursor, SkipWhitespaceLeavesAnEmptyToken) {
  XmlTokenCursor cursor(u"  \tx", 0, 0);
  EXPECT_TRUE(cursor.SkipWhitespace());
  EXPECT_EQ(cursor.position, 3);
  EXPECT_EQ(cursor.tokenStart, 3);
  // The token end sits one below its start, which TokenText reads as an empty token.
  EXPECT_EQ(cursor.tokenEnd, 2);
  EXPECT_EQ(cursor.TokenText(), u"");
  XmlTokenCursor atEnd(u"  ", 0, 0);
  // Only whitespace remains up to the end of the text, so there is nothing left to point at.
  EXPECT_FALSE(atEnd.SkipWhitespace());
}

TEST(TokenCursor, TokenEqualsNeedsANameContinuation) {
  struct Case {
    const char16_t* name;
    std::uint32_t flags;
    bool equal;
  } cases[] = {
      {u"list", 0, true},
      {u"list[2]", 0, true},
      {u"list/item", 0, true},
      {u"list=x", 0, true},
      {u"list x", 0, true},
      {u"lists", 0, false},
      {u"lis", 0, false},
      {u"LIST", 0, false},
      {u"LIST", XDF_IGNORE_CASE, true},
      {u"list-", 0, false},
  };
  // A match holds when the name is followed by '[', '/', '=', a space or its end, and fails when a
  // letter or '-' follows, or when the name is a longer or shorter word.
  for (const Case& c : cases) {
    XmlTokenCursor cursor(u"<list url='x'>", 1, c.flags);
    ASSERT_TRUE(cursor.NextToken());
    EXPECT_EQ(cursor.TokenEquals(c.name), c.equal) << std::string(c.name, c.name + 4);
  }
}

TEST(NameRoutines, CompareNames) {
  struct Case {
    const char16_t* a;
    const char16_t* b;
    bool ignoreCase;
    bool equal;
  } cases[] = {
      {u"Url", u"uRL", true, true},
      {u"Url", u"uRL", false, false},
      {u"\u00e9a", u"\u00e9A", true, false},  // folding stops after an equal non-ASCII pair
      {u"a\u00e9", u"A\u00e9", true, true},
      {u"\u00e9", u"\u00c9", true, false},    // only ASCII letters fold
      {u"\u4e2d\u6587", u"\u4e2d\u6587", false, true},
  };
  for (const Case& c : cases) {
    // n is the length of a; every b here has the same length.
    const int n = static_cast<int>(std::u16string(c.a).size());
    EXPECT_EQ(CompareNames(c.a, c.b, n, c.ignoreCase) == 0, c.equal);
  }
  // Unequal pairs compare as unsigned 16-bit values.
  EXPECT_GT(CompareNames(u"\uffff", u"a", 1, false), 0);
  // The result is the difference of the first unequal pair: 'a' - 'c' = -2; with ignoreCase 'C'
  // folds to 'c', giving the same -2 rather than 'a' - 'C' = 30.
  EXPECT_EQ(CompareNames(u"a", u"c", 1, false), -2);
  EXPECT_EQ(CompareNames(u"a", u"C", 1, true), -2);
}

TEST(NameRoutines, SumHashAndAppendUtf16Char) {
  // 'a' + 'b' + 'c' = 97 + 98 + 99 = 294, and 294 mod 130 = 34.
  EXPECT_EQ(SumHash(u"abc", 130), 34u);
  // Two 0xFFFF units sum to 131070 before the modulus, with no 16-bit wrap.
  EXPECT_EQ(SumHash(u"\uffff\uffff", 155), (2u * 0xFFFF) % 155);

  struct Case {
    int value;
    std::u16string units;
  } cases[] = {
      {0x41, u"A"},
      {0x1F600, u"\xD83D\xDE00"},
      {0x10FFFF, u"\xDBFF\xDFFF"},
      {0xD800, std::u16string(1, char16_t(0xD800))},  // a lone surrogate value stays one unit
      {-1, u"\xDBBF\xDFFF"},                           // negative values take the pair form
  };
  for (const Case& c : cases) {
    int count = 0;
    // A null output only counts the units; count starts at zero for each call and ends as the
    // number of units produced.
    AppendUtf16Char(c.value, nullptr, &count);
    EXPECT_EQ(count, static_cast<int>(c.units.size()));
    char16_t out[2] = {};
    count = 0;
    AppendUtf16Char(c.value, out, &count);
    EXPECT_EQ(std::u16string(out, static_cast<size_t>(count)), c.units);
  }
}

}  // namespace
