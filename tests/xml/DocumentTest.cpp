/*
 * Tests CXmlDocument's element table and its cursor of three indexes (parent, current, child). It
 * covers how the find, enter and leave calls move the cursor, the path forms the finds accept,
 * root validation, refusals in file modes, checks on indexes passed in, attribute reading with
 * escapes and the case and white-space flags, and XmlElementTable's growth in segments of 65536
 * records. The last tests walk game and advertisement lists the way the downloader does.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "XmlTestSupport.h"
#include "xml/CXmlDocument.h"

namespace {

using xmltest::IndexIsConsistent;
using xmltest::U8;

// The three cursor indexes compared as one value, so a failure shows all three.
struct Position {
  int parent, current, child;
  bool operator==(const Position&) const = default;
};
Position PositionOf(const CXmlDocument& doc) {
  return {doc.GetParentIndex(), doc.GetCurrentIndex(), doc.GetChildIndex()};
}

TEST(Document, NewDocumentIsEmpty) {
  CXmlDocument doc;
  EXPECT_FALSE(doc.HasValidRoot());
  // In a document with no text, every move fails, the cursor stays at (0,0,0), and the table still
  // holds one record with at least 8 slots.
  EXPECT_FALSE(doc.FindElement(nullptr));
  EXPECT_FALSE(doc.FindChildElement(u"a"));
  EXPECT_FALSE(doc.EnterElement());
  EXPECT_FALSE(doc.LeaveElement());
  EXPECT_EQ(PositionOf(doc), (Position{0, 0, 0}));
  EXPECT_EQ(doc.ElementCount(), 1);
  EXPECT_GE(doc.Table().size(), 8);
  EXPECT_EQ(doc.GetAttribute(u"a"), u"");
}

TEST(Document, FindChildEnterAndLeave) {
  // a = 1, b = 2, c = 3, second b = 4
  CXmlDocument doc(u"<a><b x='1'/><c/><b x='2'/></a>");
  ASSERT_TRUE(doc.HasValidRoot());
  ASSERT_TRUE(IndexIsConsistent(doc));
  // Searches the children of the current element after the child index: the first call finds b
  // (2), the second skips c and finds the second b (4), and the third fails, leaving the cursor as
  // it was.
  EXPECT_TRUE(doc.FindChildElement(u"b"));
  EXPECT_EQ(PositionOf(doc), (Position{0, 1, 2}));
  EXPECT_TRUE(doc.FindChildElement(u"b"));
  EXPECT_EQ(PositionOf(doc), (Position{0, 1, 4}));
  EXPECT_FALSE(doc.FindChildElement(u"b"));
  EXPECT_EQ(PositionOf(doc), (Position{0, 1, 4}));
  // Entering shifts the cursor down: current becomes parent, child becomes current, and child goes
  // back to 0.
  EXPECT_TRUE(doc.EnterElement());
  EXPECT_EQ(PositionOf(doc), (Position{1, 4, 0}));
  EXPECT_EQ(U8(doc.GetAttribute(u"x")), "2");
  EXPECT_TRUE(doc.LeaveElement());
  EXPECT_EQ(PositionOf(doc), (Position{0, 1, 4}));
  // Leaving fails at the top, where parent is 0.
  EXPECT_FALSE(doc.LeaveElement());  // parent 0

  // A current element without a child position: entering leaves no current element.
  doc.SetPosition(0, 1, 0);
  EXPECT_TRUE(doc.EnterElement());
  EXPECT_EQ(PositionOf(doc), (Position{1, 0, 0}));
  // With no current element, the node type is 0 and there is nothing to enter.
  EXPECT_EQ(doc.GetNodeType(), 0);
  EXPECT_FALSE(doc.EnterElement());

  // FindElement steps among the current element's following siblings.
  doc.SetPosition(1, 2, 0);
  // From current 2 (the first b), the next b among a's children is 4, and after it there is none;
  // from current 0, a null name takes the first child, 2.
  EXPECT_TRUE(doc.FindElement(u"b"));
  EXPECT_EQ(PositionOf(doc), (Position{1, 4, 0}));
  EXPECT_FALSE(doc.FindElement(u"b"));
  doc.SetPosition(1, 0, 0);
  EXPECT_TRUE(doc.FindElement(nullptr));
  EXPECT_EQ(PositionOf(doc), (Position{1, 2, 0}));
}

TEST(Document, PathSyntax) {
  struct Case {
    const char16_t* path;
    int found;  // child index found from (0, a, 0), 0 for none
  } cases[] = {
      {u"b", 2},          {u"b[2]", 2},       {u"b[@x='1']", 2}, {u"b[@x=\"1\"]", 2}, {u"b[@x]", 2},
      {u"b[@x=1]", 2},    {u"b/c", 2},        {u"b/@x", 2},      {u"b[y]", 2},        {u"c", 3},
      {nullptr, 2},       {u"", 2},           {u"B", 0},         {u"/b", 0},          {u"//b", 0},
      {u"b ", 0},         {u"b[", 0},         {u"b[@x='1]", 0},  {u"b/", 0},          {u"b[2", 0},
      {u"b[0]", 2},       {u"/", 0},          {u"//", 0},        {u"b/@x/c", 0},      {u"bc", 0},
  };
  // Every accepted form in the table finds the first b (2) or c (3); malformed syntax, absolute
  // paths and wrong case find nothing.
  for (const Case& c : cases) {
    // Each case gets a fresh document, because a successful find moves the child index.
    CXmlDocument doc(u"<a><b x='1'/><c/><b x='2'/></a>");
    doc.SetPosition(0, 1, 0);
    EXPECT_EQ(doc.FindChildElement(c.path) ? doc.GetChildIndex() : 0, c.found)
        << (c.path ? U8(c.path) : std::string("(null)"));
  }
  // XDF_IGNORE_CASE folds ASCII letters.
  CXmlDocument doc(u"<a><b/></a>");
  doc.SetFlags(XDF_IGNORE_CASE);
  EXPECT_TRUE(doc.FindChildElement(u"B"));
}

TEST(Document, HasValidRoot) {
  struct Case {
    const char16_t* text;
    bool valid;
  } cases[] = {
      {u"<a/>", true},
      {u"<?xml version='1.0'?><!-- c --><a>text</a>\r\n", true},
      {u"<a/><b/>", false},  // the root has a sibling
      {u"<a>", false},
      {u"text", false},
      {u"", false},
  };
  for (const Case& c : cases) {
    CXmlDocument doc;
    // The return value of SetDocumentText is the same as HasValidRoot afterwards.
    EXPECT_EQ(doc.SetDocumentText(c.text), c.valid) << U8(c.text);
    EXPECT_EQ(doc.HasValidRoot(), c.valid);
  }
}

TEST(Document, SetDocumentTextNullReleasesTheTable) {
  CXmlDocument doc(u"<a><b/><c/></a>");
  doc.SetPosition(0, 1, 2);
  // Null text returns false and shrinks the table to 8 slots, leaving one element, record 0, with
  // length 0, and the cursor at (0,0,0).
  EXPECT_FALSE(doc.SetDocumentText(nullptr));
  EXPECT_EQ(doc.DocumentText(), u"");
  EXPECT_EQ(doc.ResultText(), u"");
  EXPECT_EQ(doc.Table().size(), 8);
  EXPECT_EQ(doc.ElementCount(), 1);
  EXPECT_EQ(PositionOf(doc), (Position{0, 0, 0}));
  EXPECT_EQ(doc.Element(0).length, 0);
}

TEST(Document, RefusedInFileModes) {
  CXmlDocument doc(u"<a><b/></a>");
  doc.SetFlags(XDF_READ_FILE);
  // In file modes, setting text and searching are refused, but the parsed document and its text
  // stay as they were.
  EXPECT_FALSE(doc.SetDocumentText(u"<x/>"));
  EXPECT_FALSE(doc.FindChildElement(u"b"));
  EXPECT_TRUE(doc.HasValidRoot());
  doc.SetFlags(XDF_WRITE_FILE);
  EXPECT_FALSE(doc.FindElement(nullptr));
  EXPECT_TRUE(doc.HasValidRoot());
  EXPECT_EQ(U8(doc.DocumentText()), "<a><b/></a>");
}

TEST(Document, IndexesFromOutsideAreCheckedAndFreedRecordsAreNone) {
  CXmlDocument doc(u"<a x='1'><b/></a>");
  // Out-of-range indexes return 0 and reset the cursor to (0,0,0); valid ones return 1.
  EXPECT_EQ(doc.SetPosition(7, 99, -3), 0);
  EXPECT_EQ(PositionOf(doc), (Position{0, 0, 0}));
  EXPECT_EQ(doc.SetPosition(0, 1, 2), 1);
  EXPECT_EQ(doc.ReadAttributeValue(1000, u"x"), u"");
  EXPECT_EQ(doc.ReadAttributeValue(-1, u"x"), u"");
  EXPECT_EQ(U8(doc.ReadAttributeValue(1, u"x")), "1");
  // A null name or an index outside the table reads as an empty value.
  EXPECT_EQ(doc.ReadAttributeValue(1, nullptr), u"");
  EXPECT_FALSE(doc.SetAttribute(1000, u"x", u"2", 0));
  // A freed record is marked XEF_FREE, is no longer live, and is refused as a cursor position.
  EXPECT_EQ(doc.FreeElement(2), 0);
  EXPECT_FALSE(doc.IsLiveIndex(2));
  EXPECT_EQ(doc.SetPosition(0, 2, 0), 0);
  EXPECT_EQ(doc.Element(2).levelFlags, XEF_FREE);
}

TEST(Document, GetAttributeUnescapesAndHonoursWhiteSpaceModes) {
  CXmlDocument doc(u"<list gametype=\"A\" url='B' t='  1&amp;2&#60;&#x3E; \t x  '/>");
  doc.SetPosition(0, 1, 0);
  EXPECT_EQ(U8(doc.GetAttribute(u"url")), "B");
  // Only attribute names are matched: "list" is the element's name, and names are case-sensitive
  // by default.
  EXPECT_EQ(U8(doc.GetAttribute(u"list")), "");
  EXPECT_EQ(U8(doc.GetAttribute(u"GAMETYPE")), "");
  // By default the entities are decoded and the white space is kept as written.
  EXPECT_EQ(U8(doc.GetAttribute(u"t")), "  1&2<> \t x  ");
  doc.SetFlags(XDF_IGNORE_CASE);
  EXPECT_EQ(U8(doc.GetAttribute(u"GAMETYPE")), "A");
  doc.SetFlags(XDF_COLLAPSE_WHITESPACE);
  // Collapsing trims both ends and turns the run of space, tab and space into one space.
  EXPECT_EQ(U8(doc.GetAttribute(u"t")), "1&2<> x");
}

TEST(Document, TableCrossesASegment) {
  std::u16string text = u"<r>";
  // 70000 e elements plus r and record 0 make 70002 records, more than the first segment holds.
  for (int i = 0; i < 70000; ++i) text += u"<e/>";
  text += u"</r>";
  CXmlDocument doc(text.c_str());
  ASSERT_TRUE(doc.HasValidRoot());
  EXPECT_EQ(doc.ElementCount(), 70002);
  EXPECT_EQ(doc.Table().SegmentRecords(0), 65536);
  EXPECT_GE(doc.Table().SegmentRecords(1), 70002 - 65536);
  // After the 3 characters of "<r>", each "<e/>" takes 4, and element 65536 is the e with index
  // 65534 counted from 0, so it starts at 3 + 4 * 65534.
  EXPECT_EQ(doc.Element(65536).start, 3 + 4 * 65534);  // elements 2.. are the e's
  EXPECT_EQ(doc.Element(65536).parent, 1);
  EXPECT_EQ(doc.Element(65535).nextSibling, 65536);
  // The first child's prevSibling is the last child, 70001.
  EXPECT_EQ(doc.Element(2).prevSibling, 70001);
  EXPECT_TRUE(IndexIsConsistent(doc));
  doc.SetPosition(0, 1, 65535);
  // The next e after child 65535 lies across the segment boundary.
  EXPECT_TRUE(doc.FindChildElement(u"e"));
  EXPECT_EQ(doc.GetChildIndex(), 65536);
}

TEST(ElementTable, GrowsOneSegmentAtATime) {
  XmlElementTable table;
  // From empty, a request that fits in one segment is granted exactly: 10.
  EXPECT_EQ(table.Grow(10), 10);
  table[9].start = 42;
  // A larger request adds at most one segment per call, so 200000 takes three calls (131072, then
  // 196608, then 200000, with 3392 records in the last segment), and each call keeps earlier
  // records.
  EXPECT_EQ(table.Grow(200000), 2 * 65536);  // cut to one more segment
  EXPECT_EQ(table[9].start, 42);
  EXPECT_EQ(table.SegmentRecords(0), 65536);
  EXPECT_EQ(table.Grow(200000), 3 * 65536);
  EXPECT_EQ(table.Grow(200000), 200000);
  EXPECT_EQ(table.SegmentRecords(2), 65536);
  EXPECT_EQ(table.SegmentRecords(3), 200000 - 3 * 65536);
  EXPECT_EQ(table[9].start, 42);
  table.Reset();
  EXPECT_EQ(table.size(), 0);
  EXPECT_EQ(table.Grow(65537), 65537);  // from empty: a full first segment and a second
  EXPECT_EQ(table.SegmentRecords(1), 1);
}

// The downloader reads its lists this way: start at the top, find the outer
// element, enter it, then for each entry find it, enter, read, leave.
struct ListEntry {
  std::string first, second;
  bool operator==(const ListEntry&) const = default;
};

std::vector<ListEntry> ReadList(const char16_t* text, const char16_t* outer, const char16_t* a, const char16_t* b) {
  CXmlDocument doc(text);
  // Clears current and child, so the first search starts from the top of the document.
  doc.SetPosition(doc.GetParentIndex(), 0, 0);
  std::vector<ListEntry> entries;
  if (!doc.FindChildElement(outer) || !doc.EnterElement()) return entries;
  // Each find continues after the last list found, because LeaveElement puts the cursor back with
  // that list as the child.
  while (doc.FindChildElement(u"list")) {
    if (!doc.EnterElement()) break;
    entries.push_back({U8(doc.GetAttribute(a)), U8(doc.GetAttribute(b))});
    doc.LeaveElement();
  }
  return entries;
}

TEST(DownloaderLists, GameListWalk) {
  struct Case {
    const char* name;
    const char16_t* text;
    std::vector<ListEntry> expected;
  } cases[] = {
      {"well-formed",
       u"<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<root>\r\n <game>\r\n"
       u"  <list gametype=\"Other\" url=\"http://x/o.torrent\"/>\r\n"
       u"  <list gametype=\"Drowmere\" url=\"http://x/d.torrent?a=1&amp;b=2\"/>\r\n"
       u"  <list gametype='\u5353\u8d8a' url='http://x/c.torrent'></list>\r\n </game>\r\n</root>\r\n",
       {{"Other", "http://x/o.torrent"}, {"Drowmere", "http://x/d.torrent?a=1&b=2"}, {"\u5353\u8d8a", "http://x/c.torrent"}}},
      // An element closed without end tag keeps only its start tag: its lists
      // move out of it, so the walk under it finds none.
      {"unclosed game", u"<root><game><list gametype='Drowmere' url='u1'/><list gametype='B' url='u2'/></root>", {}},
      {"unclosed list", u"<root><game><list gametype='Drowmere' url='u1'><list gametype='B' url='u2'/></game></root>",
       {{"Drowmere", "u1"}, {"B", "u2"}}},
      {"no game", u"<root><other><list gametype='Drowmere' url='u'/></other></root>", {}},
      {"html error page",
       u"<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML 2.0//EN\">\n<html><head><title>404 Not Found</title></head>"
       u"<body><h1>Not Found</h1><p>The requested URL was not found.<br></p><hr></body></html>\n",
       {}},
      {"empty", u"", {}},
  };
  // An HTML page or empty text has no game element, so the walk yields no entries rather than an
  // error.
  for (const Case& c : cases)
    EXPECT_EQ(ReadList(c.text, u"game", u"gametype", u"url"), c.expected) << c.name;
}

TEST(DownloaderLists, AdvertisementWalk) {
  EXPECT_EQ(ReadList(u"<root><ad><list text=\"New &lt;server&gt;\" url=\"http://ad/1\"/></ad></root>", u"ad", u"text", u"url"),
            (std::vector<ListEntry>{{"New <server>", "http://ad/1"}}));
  EXPECT_TRUE(ReadList(u"<html><body>502 Bad Gateway</body></html>", u"ad", u"text", u"url").empty());
}

}  // namespace
