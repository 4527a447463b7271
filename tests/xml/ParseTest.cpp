/*
 * Tests of whole-document parsing in CXmlDocument and of the tokenizer under it. They cover the
 * result markup reported for malformed texts, how elements without an end tag are relinked, the
 * empty-element rule and the node kinds from NextNode. They also cover AppendResultEntry
 * formatting, level saturation, hostile inputs, end tags cut from long names and tokenizing from a
 * chunked file stream. Most parses end by checking IndexIsConsistent, so every error path must
 * still leave a coherent index.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/fs/ScratchFolder.h"
#include "XmlTestSupport.h"
#include "xml/CXmlDocument.h"
#include "xml/XmlFileStream.h"
#include "xml/XmlResultMarkup.h"

namespace {

using xmltest::IndexIsConsistent;
using xmltest::U8;

// Each case gives the text, the exact result markup expected, and whether SetDocumentText reports
// the text as valid. The offset values follow the texts: in "<a><b></a>" b starts at 3, and
// offset2 is 7, one past the '<' of the "</a>" at 6. When the text runs out first, offset2 is the
// text's length instead, as in "<a>x" with 4.
TEST(Parse, ResultMarkupOfMalformedTexts) {
  struct Case {
    const char* name;
    const char16_t* text;
    const char* result;
    bool valid;
  } cases[] = {
      {"empty text", u"", "", false},
      {"only text", u"hello", "<no_root_element/>", false},
      {"only a comment", u"<!-- c -->", "<no_root_element/>", false},
      {"two roots", u"<a/><b/>", "<root_has_sibling/>", false},
      {"unended element", u"<a><b></a>", "<unended_start_tag tagname=\"b\" offset=\"3\" offset2=\"7\"/>", false},
      {"nested unended", u"<a><b><c><d/></a>",
       "<unended_start_tag tagname=\"c\" offset=\"6\" offset2=\"14\"/>"
       "<unended_start_tag tagname=\"b\" offset=\"3\" offset2=\"14\"/>",
       false},
      {"unended at the end", u"<a>x", "<unended_start_tag tagname=\"a\" offset=\"0\" offset2=\"4\"/>", false},
      {"lone end tag", u"</x><r/>", "<lone_end_tag tagname=\"x\" offset=\"0\"/>", false},
      {"case mismatch", u"<a></A>",
       "<lone_end_tag tagname=\"A\" offset=\"3\"/><unended_start_tag tagname=\"a\" offset=\"0\" offset2=\"7\"/>", false},
      {"end tag matches a prefix name", u"<a[1]></a>", "", true},
      {"'<' and a digit", u"<1",
       "<first_tag_syntax offset=\"0\"/><unterminated_tag_syntax type=\"tag\" offset=\"0\"/><no_root_element/>", false},
      {"bad tag inside", u"<r><1 a='>'>x</r>", "<first_tag_syntax offset=\"3\"/>", false},
      {"two errors in order", u"<r><!x><![x></r>",
       "<exclamation_tag_syntax offset=\"3\"/><cdata_section_syntax offset=\"7\"/>", false},
      {"comment syntax", u"<r><!-x></r>", "<comment_tag_syntax offset=\"3\"/>", false},
      {"'<!-->' is a whole comment", u"<!--><r/>", "", true},
      {"'<?>' is a whole instruction", u"<?><r/>", "", true},
      {"CDATA holding markup", u"<r><![CDATA[<a></b>]]></r>", "", true},
      {"document type with an internal subset",
       u"<!DOCTYPE r [<!ELEMENT r (#PCDATA)><!ATTLIST r a CDATA \"x>y\"><!-- > -->]><r/>", "", true},
      {"document type error waits for the next bad tag", u"<!DOCTYPE r [<!ENTITY e 'v'><!X>]><r><1></r>",
       "<doctype_tag_syntax offset=\"28\"/><first_tag_syntax offset=\"37\"/>", false},
      {"document type error without a bad tag is dropped", u"<!DOCTYPE r [<!X>]><r/>", "", true},
      {"quoted '>' in a start tag", u"<r a=\"x>y\" b='>'/>", "", true},
      {"end tag ends at its first '>'", u"<r></r a='>'>", "", true},
      {"text ends inside a start tag", u"<r><b a='x",
       "<unterminated_tag_syntax type=\"start_tag\" offset=\"3\"/>"
       "<unended_start_tag tagname=\"r\" offset=\"0\" offset2=\"10\"/>",
       false},
      {"only an unterminated tag", u"<r",
       "<unterminated_tag_syntax type=\"start_tag\" offset=\"0\"/><no_root_element/>", false},
      {"text ends in an end tag", u"<r></r", "<unterminated_tag_syntax type=\"end_tag\" offset=\"3\"/>"
       "<unended_start_tag tagname=\"r\" offset=\"0\" offset2=\"6\"/>", false},
      {"text ends in a comment", u"<r/><!-- x", "<unterminated_tag_syntax type=\"comment\" offset=\"4\"/>", false},
      {"text ends in a document type", u"<!DOCTYPE r [<!ELEMENT r",
       "<unterminated_tag_syntax type=\"document_type\" offset=\"0\"/><no_root_element/>", false},
      {"text ends after '<'", u"<r/><", "<unterminated_tag_syntax type=\"tag\" offset=\"4\"/>", false},
      {"escaped tag name in a result", u"<r></a&\"b>",
       "<lone_end_tag tagname=\"a&amp;&quot;b\" offset=\"3\"/><unended_start_tag tagname=\"r\" offset=\"0\" offset2=\"10\"/>",
       false},
  };
  // A fresh document per case, so no result text or elements carry over from an earlier case.
  for (const Case& c : cases) {
    CXmlDocument doc;
    EXPECT_EQ(doc.SetDocumentText(c.text), c.valid) << c.name;
    EXPECT_EQ(U8(doc.ResultText()), c.result) << c.name;
    EXPECT_TRUE(IndexIsConsistent(doc)) << c.name;
  }
}

// In "<a><b><c/></a>" the b has no end tag, so its child c is handed up to a as b's next sibling.
TEST(Parse, UnendedElementsHandTheirContentToTheirParent) {
  CXmlDocument doc(u"<a><b><c/></a>");
  const XmlElementRecord& a = doc.Element(1);
  const XmlElementRecord& b = doc.Element(2);
  const XmlElementRecord& c = doc.Element(3);
  // The length 14 is the whole text, and endTagLength 4 is the "</a>".
  EXPECT_EQ(a.length, 14);
  EXPECT_EQ(a.endTagLength, 4);
  EXPECT_EQ(a.firstChild, 2);
  EXPECT_EQ(b.nextSibling, 3);
  EXPECT_EQ(b.firstChild, 0);
  EXPECT_TRUE(b.Has(XEF_NO_END_TAG));
  // An unended element spans only its start tag, 3 units for "<b>".
  EXPECT_EQ(b.length, 3);
  EXPECT_EQ(c.parent, 1);
  EXPECT_EQ(c.prevSibling, 2);
  EXPECT_FALSE(c.Has(XEF_FIRST_CHILD));
  // The first child's prevSibling holds the last child, so b (first) points at c (last).
  EXPECT_EQ(b.prevSibling, 3);  // the first child names the last
  EXPECT_EQ(c.Level(), 2);      // moved elements keep their level
  EXPECT_TRUE(doc.Element(0).Has(XEF_ILL_FORMED));
}

// A lone end tag before the root marks the document node; the root r then starts at 4, just past
// "</x>".
TEST(Parse, BadTagFlagsAndEmptyElementRule) {
  CXmlDocument lone(u"</x><r/>");
  EXPECT_TRUE(lone.Element(0).Has(XEF_ILL_FORMED | XEF_HOLDS_BAD_TAG));
  EXPECT_TRUE(lone.Element(0).Has(XEF_HOLDS_BAD_TAG));
  EXPECT_EQ(lone.Element(1).start, 4);

  // The flag moves to the parent when the element holding the bad tag is unended.
  CXmlDocument moved(u"<a><b><1></a>");
  // In "<a><b><1></a>" the bad tag "<1>" lies in b, but b is unended, so a ends up holding it.
  EXPECT_FALSE(moved.Element(2).Has(XEF_HOLDS_BAD_TAG));
  EXPECT_TRUE(moved.Element(1).Has(XEF_HOLDS_BAD_TAG));

  // Whether a start tag counts as empty depends on where its '/' falls. A '/' right after an
  // unquoted value is part of that value, as in FindAttribute; after a space or a quote mark it
  // closes the tag.
  struct Case {
    const char16_t* text;
    bool empty;
  } cases[] = {
      {u"<a b=c/>", false},    // the slash belongs to the unquoted value
      {u"<a b=c />", true},
      {u"<a b='c'/>", true},
      {u"<a b=c\"/>", true},   // the slash follows a quote mark
      {u"<a/>", true},
      {u"<a b=/>", false},
  };
  for (const Case& c : cases) {
    CXmlDocument doc(c.text);
    EXPECT_EQ(doc.Element(1).Has(XEF_NO_END_TAG), !c.empty) << U8(c.text);
  }
}

// Each expected entry is a node kind and its exact token text. The stray '>' after "x" ends that
// text token, so "x>" and "y" come out separately. The trailing '<' at 68 is an error token.
TEST(Parse, NextNodeKinds) {
  const char16_t* text = u"<?xml v?> \r\n<!DOCTYPE r><r a='>'>t&amp;<![CDATA[x]]><!--c--></r >x>y<";
  struct Expect {
    int kind;
    const char* token;
  } expected[] = {
      {XTK_PROCESSING_INSTRUCTION, "<?xml v?>"}, {XTK_WHITESPACE, " \r\n"}, {XTK_DOCUMENT_TYPE, "<!DOCTYPE r>"},
      {XTK_START_TAG, "<r a='>'>"},               {XTK_TEXT, "t&amp;"},      {XTK_CDATA_SECTION, "<![CDATA[x]]>"},
      {XTK_COMMENT, "<!--c-->"},                  {XTK_END_TAG, "</r >"},    {XTK_TEXT, "x>"},
      {XTK_TEXT, "y"},                            {XTK_ERROR, "<"},
  };
  XmlTokenCursor cursor(text, 0, 0);
  XmlToken token;
  for (const Expect& e : expected) {
    ASSERT_EQ(cursor.NextNode(token), e.kind) << e.token;
    EXPECT_EQ(U8(std::u16string(text + token.start, static_cast<size_t>(token.length))), e.token);
  }
  // At the end the token is empty, and token.errors holds the markup gathered for the unterminated
  // '<' at 68. The 68 is the summed lengths of the ten tokens before it.
  EXPECT_EQ(cursor.NextNode(token), XTK_END);
  EXPECT_EQ(token.length, 0);
  EXPECT_EQ(U8(token.errors), "<unterminated_tag_syntax type=\"tag\" offset=\"68\"/>");

  // Names: the tag's, the end tag's (empty for "</>") and the instruction's target.
  XmlTokenCursor names(u"<ab c><//><?pi x?>", 0, 0);
  // Each NextNode leaves tokenStart and tokenEnd on the node's name, so TokenText reads the name,
  // not the whole tag.
  names.NextNode(token);
  EXPECT_EQ(U8(names.TokenText()), "ab");
  names.NextNode(token);
  // The "<//>" is an end tag with no name, so tokenEnd lies one before tokenStart.
  EXPECT_EQ(names.tokenEnd, names.tokenStart - 1);
  names.NextNode(token);
  EXPECT_EQ(U8(names.TokenText()), "pi");
}

// AppendResultEntry takes the result text, the entry name, a string value, the XRF_ attribute
// flags, a number and a second offset; -1 appears for the numbers an entry doesn't use.
TEST(ResultMarkup, AppendResultEntry) {
  std::u16string r;
  AppendResultEntry(&r, u"file_error", u"a\"b<", XRF_MSG | XRF_N, 2, -1);
  EXPECT_EQ(U8(r), "<file_error msg=\"a&quot;b&lt;\" n=\"2\"/>");
  AppendResultEntry(&r, u"plain", nullptr, 0, -1, -1);
  EXPECT_EQ(U8(r), "<file_error msg=\"a&quot;b&lt;\" n=\"2\"/><plain/>");
  // With many flags set, the string goes only to type and the number only to count; encoding, msg
  // and length are skipped, and the last argument becomes offset2.
  AppendResultEntry(&r, u"read", u"x", XRF_TYPE | XRF_ENCODING | XRF_MSG | XRF_COUNT | XRF_LENGTH, -5, 7);
  EXPECT_EQ(U8(r), "<file_error msg=\"a&quot;b&lt;\" n=\"2\"/><plain/><read type=\"x\" count=\"-5\" offset2=\"7\"/>");

  // With XRF_UPDATE the existing "read" entry has its attributes rewritten in place, and the
  // "write" entry after it stays untouched.
  std::u16string u = u"<read encoding=\"ANSI\" length=\"10\"/><write/>";
  AppendResultEntry(&u, u"read", u"UTF-8", XRF_UPDATE | XRF_ENCODING, -1, -1);
  AppendResultEntry(&u, u"read", nullptr, XRF_UPDATE | XRF_LENGTH, 8, -1);
  EXPECT_EQ(U8(u), "<read encoding=\"UTF-8\" length=\"8\"/><write/>");
  const std::u16string before = u;
  // Updating an entry name that isn't present leaves the text exactly as it was.
  AppendResultEntry(&u, u"missing", u"x", XRF_UPDATE, 1, -1);
  EXPECT_EQ(u, before);

  // A result already 1000 units long gets no further entry appended.
  std::u16string full(1000, u'x');
  AppendResultEntry(&full, u"e", nullptr, 0, -1, -1);
  EXPECT_EQ(full.size(), 1000u);
}

std::u16string Repeat(const char16_t* piece, int times) {
  std::u16string s;
  for (int i = 0; i < times; ++i) s += piece;
  return s;
}

// Element i sits at level i, so element 65536 would pass 0xFFFF; the level stops there, and every
// deeper element keeps 0xFFFF.
TEST(Parse, DeepNestingSaturatesTheLevel) {
  const std::u16string text = Repeat(u"<a>", 70000) + Repeat(u"</a>", 70000);
  CXmlDocument doc(text.c_str());
  EXPECT_TRUE(doc.HasValidRoot());
  EXPECT_EQ(doc.Element(65536).Level(), 0xFFFF);
  EXPECT_EQ(doc.Element(70000).Level(), 0xFFFF);
  // The flag bits outside the level mask hold only XEF_FIRST_CHILD, so saturating the level leaks
  // no bits into the other flags.
  EXPECT_EQ(doc.Element(70000).levelFlags & ~XEF_LEVEL_MASK, XEF_FIRST_CHILD);
  EXPECT_EQ(doc.Element(70000).parent, 69999);
  EXPECT_TRUE(IndexIsConsistent(doc));
}

// Hostile inputs of about 400 KB are indexed whole. (Their time and memory
// are measured by bench/xml, not here.)
TEST(Parse, HostileInputsAreIndexed) {
  // Each input repeats one error-making piece tens of thousands of times. The result text must
  // stay under twice kResultTextLimit, however many errors the parse meets.
  struct Case {
    const char* name;
    std::u16string text;
  } cases[] = {
      {"deep run of unended elements", Repeat(u"<a>", 130000)},
      {"unended elements then lone end tags", Repeat(u"<a>", 50000) + Repeat(u"</b>", 60000)},
      {"lone end tags", Repeat(u"</x>", 100000)},
      {"bad tags", u"<r>" + Repeat(u"<1>", 130000) + u"</r>"},
      {"document type errors", u"<!DOCTYPE r [" + Repeat(u"<!X>", 100000) + u"]><r><1></r>"},
      {"a long name with many cut points", u"<a" + Repeat(u"[", 200000) + u">" + Repeat(u"</a>", 20000)},
  };
  for (Case& c : cases) {
    CXmlDocument doc(c.text.c_str());
    EXPECT_LT(doc.ResultText().size(), 2 * kResultTextLimit) << c.name;
    EXPECT_FALSE(doc.HasValidRoot()) << c.name;
    EXPECT_TRUE(IndexIsConsistent(doc)) << c.name;
  }
}

// An end tag below the top entry is found through the index: a long name is
// closed by its first characters when the name goes on with '=', '[' or ']'
// after them, and not when it goes on with anything else.
TEST(Parse, EndTagsCutFromLongNames) {
  // Each case opens one long name, then "<b>", then the end tag. The end tag closes the long name
  // only when the next unit of the name after the cut is '=', '[' or ']'. So "a[x[" fails, because
  // 'x' follows it, while "ax=x" works, because '=' follows it.
  struct Case {
    const char* name;
    std::u16string text;
    std::u16string endTag;
    bool closesTheLongName;
  } cases[] = {
      {"cut inside a run of '['", u"<a" + Repeat(u"[", 100000) + u">", u"a[[", true},
      {"cut before a '['", u"<a" + Repeat(u"[x", 50000) + u">", u"a[x", true},
      {"cut before a letter", u"<a" + Repeat(u"[x", 50000) + u">", u"a[x[", false},
      {"cut before a '='", u"<a" + Repeat(u"x=", 50000) + u">", u"ax=x", true},
      {"the whole name and one more", u"<a" + Repeat(u"=", 1000) + u">", u"a" + Repeat(u"=", 1001), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::u16string endTag = u"</" + c.endTag + u">";
    const std::u16string text = c.text + u"<b>" + endTag;
    CXmlDocument doc(text.c_str());
    // When the long name is closed, its record spans the whole text and ends with the end tag;
    // otherwise it spans only its start tag.
    EXPECT_EQ(doc.Element(1).endTagLength, c.closesTheLongName ? static_cast<int>(endTag.size()) : 0);
    EXPECT_EQ(doc.Element(1).length, c.closesTheLongName ? static_cast<int>(text.size()) : doc.Element(1).startTagLength);
    // In either case b is unended: the end tag never names it.
    EXPECT_TRUE(doc.Element(2).Has(XEF_NO_END_TAG));
    // A lone_end_tag entry is reported exactly when the end tag fails to close the long name.
    EXPECT_EQ(doc.ResultText().find(u"<lone_end_tag") == std::u16string::npos, c.closesTheLongName);
    EXPECT_TRUE(IndexIsConsistent(doc));
  }
}

// A single "</a>" after 1000 nested "<a>" closes only the innermost one.
TEST(Parse, DeepRunOfUnendedElementsBecomesSiblings) {
  const std::u16string text = Repeat(u"<a>", 1000) + u"</a>";
  CXmlDocument doc(text.c_str());
  // The end tag closes the innermost a; every other a is unended, and all
  // their content ends up at the top level, in document order.
  EXPECT_EQ(doc.Element(1000).endTagLength, 4);
  // All 999 unended elements hand their content up, so every element ends with parent 0.
  for (int i = 1; i <= 1000; ++i) EXPECT_EQ(doc.Element(i).parent, 0) << i;
  // The first element's prevSibling names the last of the 1000 top-level siblings.
  EXPECT_EQ(doc.Element(1).prevSibling, 1000);
  EXPECT_TRUE(IndexIsConsistent(doc));
}

// In read-file mode the tokenizer asks the stream for more text at the end of
// its text and goes on in the longer text: tokens cut by a chunk come out whole.
TEST(Parse, NextNodeReadsOnFromAFileStream) {
  // The tokens come to three before the loop (instruction, newline, root start tag), three per
  // list entry, and the closing end tag, 154 in all.
  std::string bytes = "<?xml version='1.0'?>\n<root a='x>y'>";
  for (int i = 0; i < 50; ++i) bytes += "<list gametype='g" + std::to_string(i) + "' url='u'/><!-- c --><![CDATA[]]>";
  bytes += "</root>";
  const testsupport::ScratchFolder scratch("xml-test");
  const std::string path = scratch / "next-node.xml";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);

  std::u16string text;
  XmlFileStream stream(&text, 7);
  ASSERT_TRUE(stream.Open(xmltest::U16(path).c_str(), XDF_READ_FILE));
  // The chunked cursor starts over the still-short text and, through fileStream, asks the stream
  // for more when it reaches the end.
  XmlTokenCursor chunked(text.c_str(), 0, 0);
  chunked.fileStream = &stream;
  const std::u16string whole = xmltest::U16(bytes);
  // A plain cursor over the whole text gives the reference tokens to compare with.
  XmlTokenCursor plain(whole.c_str(), 0, 0);
  XmlToken a, b;
  int tokens = 0;
  // Kinds, starts, lengths and flags must agree token by token, so no token comes out split by a
  // chunk boundary.
  for (;;) {
    const int kind = chunked.NextNode(a);
    ASSERT_EQ(kind, plain.NextNode(b)) << tokens;
    if (kind == XTK_END) break;
    EXPECT_EQ(a.start, b.start);
    EXPECT_EQ(a.length, b.length);
    EXPECT_EQ(a.tokenFlags, b.tokenFlags);
    ++tokens;
  }
  stream.Close();
  // Once reading is done the stream has filled text with every byte of the file. The bytes are
  // ASCII, so the UTF-8 round trip matches them exactly.
  EXPECT_EQ(U8(text), bytes);
  EXPECT_EQ(tokens, 3 + 3 * 50 + 1);
}

}  // namespace
