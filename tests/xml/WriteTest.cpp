/*
 * Tests the write side of CXmlDocument: where AddElement places a new element relative to the
 * parent, current and child position set with SetPosition, how its flags shape the markup, how
 * SetAttribute edits and escapes a start tag, which calls are refused, and write-file mode. After
 * each write the shared helpers check that the element index is consistent and equal to that of a
 * fresh parse. Every insertion must therefore shift the offsets, lengths and links of all affected
 * records exactly.
 */
#include <gtest/gtest.h>

#include <string>

#include "XmlTestSupport.h"
#include "xml/CXmlDocument.h"

namespace {

using xmltest::IndexIsConsistent;
using xmltest::IndexMatchesFreshParse;
using xmltest::U16;
using xmltest::U8;

// Checks the index after a write: consistent, and equal to a fresh parse.
void ExpectSoundIndex(const CXmlDocument& doc, const char* what) {
  EXPECT_TRUE(IndexIsConsistent(doc)) << what;
  EXPECT_TRUE(IndexMatchesFreshParse(doc)) << what;
}

TEST(Write, FirstElementsOfAnEmptyDocument) {
  CXmlDocument doc;
  // With no position set on an empty document, the element becomes the first top-level element and
  // the current one; record 0 stands for the document.
  ASSERT_TRUE(doc.AddElement(u"a", u"", XWF_NO_LINE_BREAK));
  EXPECT_EQ(U8(doc.DocumentText()), "<a/>");
  const XmlElementRecord& a = doc.Element(1);
  EXPECT_EQ(a.start, 0);
  EXPECT_EQ(a.length, 4);
  // A self-closed element has no end tag, so its start tag covers its whole length.
  EXPECT_EQ(a.startTagLength, 4);
  EXPECT_EQ(a.Level(), 0);
  EXPECT_EQ(doc.GetParentIndex(), 0);
  EXPECT_EQ(doc.GetCurrentIndex(), 1);
  EXPECT_EQ(doc.GetChildIndex(), 0);
  ASSERT_TRUE(doc.SetAttribute(1, u"n", u"1", 0));
  EXPECT_EQ(U8(doc.DocumentText()), "<a n=\"1\"/>");
  // The inserted ` n="1"` is 6 units long, so both the length and the start tag grow from 4 to 10.
  EXPECT_EQ(doc.Element(1).length, 10);
  EXPECT_EQ(doc.Element(1).startTagLength, 10);
  // The current element is still 1, so b is written as its next sibling at offset 10, with no line
  // break.
  ASSERT_TRUE(doc.AddElement(u"b", u"", XWF_NO_LINE_BREAK));
  EXPECT_EQ(U8(doc.DocumentText()), "<a n=\"1\"/><b/>");
  EXPECT_EQ(doc.Element(2).start, 10);
  EXPECT_EQ(doc.Element(1).nextSibling, 2);
  ExpectSoundIndex(doc, "two elements");
}

// AddElement cases: a starting text, a current element (by index), flags, the
// text expected and where the new element starts.
TEST(Write, AddElementPlacement) {
  struct Case {
    const char* name;
    const char* text;
    // Indices handed to SetPosition before the call; 0 stands for no element, and current 0
    // appends at the end of the document.
    int parent, current, child;
    const char16_t* add;
    const char16_t* content;
    std::uint32_t flags;
    const char* expected;
    // Offset of the new record. For "<x/>" as parent the tag opens into "<x>" plus CRLF, so y
    // starts at 3 + 2 = 5; "<x />" keeps its space as "<x >", giving 6.
    int newStart;
  } cases[] = {
      {"child of an empty element", "<x/>", 0, 1, 0, u"y", nullptr, XWF_AS_CHILD, "<x>\r\n<y/>\r\n</x>", 5},
      {"child of a bare element", "<x></x>", 0, 1, 0, u"y", nullptr, XWF_AS_CHILD, "<x>\r\n<y/>\r\n</x>", 5},
      {"child of an element without end tag", "<r><x></r>", 0, 2, 0, u"y", nullptr, XWF_AS_CHILD,
       "<r><x>\r\n<y/>\r\n</x></r>", 8},
      {"child of '<x />'", "<x />", 0, 1, 0, u"y", nullptr, XWF_AS_CHILD, "<x >\r\n<y/>\r\n</x>", 6},
      {"empty, no line break", "<x/>", 0, 1, 0, u"y", nullptr, XWF_AS_CHILD | XWF_NO_LINE_BREAK, "<x><y/></x>", 3},
      {"bare, no line break", "<x></x>", 0, 1, 0, u"y", nullptr, XWF_AS_CHILD | XWF_NO_LINE_BREAK, "<x><y/></x>", 3},
      {"no end tag, no line break", "<r><x></r>", 0, 2, 0, u"y", nullptr, XWF_AS_CHILD | XWF_NO_LINE_BREAK,
       "<r><x><y/></x></r>", 6},
      {"replace a text content", "<x>text</x>", 0, 1, 0, u"y", nullptr, XWF_AS_CHILD | XWF_REPLACE_CONTENT,
       "<x><y/>\r\n</x>", 3},
      {"replace a bare content", "<x></x>", 0, 1, 0, u"y", nullptr, XWF_AS_CHILD | XWF_REPLACE_CONTENT,
       "<x>\r\n<y/>\r\n</x>", 5},
      {"after the current element", "<a/>\r\n<b/>", 0, 1, 0, u"c", nullptr, 0, "<a/>\r\n<c/>\r\n<b/>", 6},
      {"before the current element", "<a/>\r\n<b/>", 0, 2, 0, u"c", nullptr, XWF_BEFORE, "<a/>\r\n<c/>\r\n<b/>", 6},
      {"before the first element", "<a/>\r\n<b/>", 0, 1, 0, u"c", nullptr, XWF_BEFORE, "<c/>\r\n<a/>\r\n<b/>", 0},
      {"at the end of the document", "<a/>\r\n<b/>", 0, 0, 0, u"c", nullptr, 0, "<a/>\r\n<b/><c/>\r\n", 10},
      {"last child", "<x>\r\n<a/>\r\n</x>", 0, 1, 0, u"y", nullptr, XWF_AS_CHILD, "<x>\r\n<a/>\r\n<y/>\r\n</x>", 11},
      {"first child", "<x>\r\n<a/>\r\n</x>", 0, 1, 0, u"y", nullptr, XWF_AS_CHILD | XWF_BEFORE,
       "<x>\r\n<y/>\r\n<a/>\r\n</x>", 5},
      {"after a child position", "<x><a/><b/></x>", 0, 1, 2, u"y", nullptr, XWF_AS_CHILD, "<x><a/><y/>\r\n<b/></x>", 7},
      {"escaped text", "", 0, 0, 0, u"t", u"x<y", 0, "<t>x&lt;y</t>\r\n", 0},
      {"CDATA text", "", 0, 0, 0, u"t", u"x<y", XWF_CDATA, "<t><![CDATA[x<y]]></t>\r\n", 0},
      {"kept reference", "", 0, 0, 0, u"t", u"&amp;\"", XWF_KEEP_REFERENCES, "<t>&amp;\"</t>\r\n", 0},
      {"space before slash", "", 0, 0, 0, u"t", u"", XWF_SPACE_BEFORE_SLASH, "<t />\r\n", 0},
      {"no end tag", "<r></r>", 0, 1, 0, u"t", nullptr, XWF_AS_CHILD | XWF_NO_END_TAG, "<r>\r\n<t>\r\n</r>", 5},
      {"sibling inside a nested element", "<r><a/></r><z/>", 1, 2, 0, u"b", u"v", XWF_NO_LINE_BREAK,
       "<r><a/><b>v</b></r><z/>", 7},
  };
  for (const Case& c : cases) {
    CXmlDocument doc(U16(c.text).c_str());
    doc.SetPosition(c.parent, c.current, c.child);
    ASSERT_TRUE(doc.AddElement(c.add, c.content, c.flags)) << c.name;
    EXPECT_EQ(U8(doc.DocumentText()), c.expected) << c.name;
    // The new element takes the last record index; none of these documents has freed records.
    const int added = doc.ElementCount() - 1;
    EXPECT_EQ(doc.Element(added).start, c.newStart) << c.name;
    const bool asChild = (c.flags & XWF_AS_CHILD) != 0;
    // An element added as a child becomes the child position; any other added element becomes the
    // current one.
    EXPECT_EQ(asChild ? doc.GetChildIndex() : doc.GetCurrentIndex(), added) << c.name;
    EXPECT_TRUE(IndexIsConsistent(doc)) << c.name;
    EXPECT_TRUE(IndexMatchesFreshParse(doc)) << c.name;
  }
}

TEST(Write, ChildOfAnEmptyElementRecords) {
  CXmlDocument doc(u"<x/>");
  doc.SetPosition(0, 1, 0);
  ASSERT_TRUE(doc.AddElement(u"y", nullptr, XWF_AS_CHILD));
  const XmlElementRecord& x = doc.Element(1);
  const XmlElementRecord& y = doc.Element(2);
  // "<x>" is 3 units and "</x>" is 4, so x spans 3 + 2 + 4 + 2 + 4 = 15 with the two line breaks.
  EXPECT_EQ(x.startTagLength, 3);
  EXPECT_EQ(x.endTagLength, 4);
  EXPECT_EQ(x.length, 15);
  EXPECT_EQ(y.Level(), 1);
  EXPECT_EQ(x.firstChild, 2);
  EXPECT_TRUE(y.Has(XEF_FIRST_CHILD));
  EXPECT_EQ(doc.GetParentIndex(), 0);
  EXPECT_EQ(doc.GetCurrentIndex(), 1);
  EXPECT_EQ(doc.GetChildIndex(), 2);

  CXmlDocument open(u"<r><x></r>");
  open.SetPosition(0, 2, 0);
  ASSERT_TRUE(open.AddElement(u"y", nullptr, XWF_AS_CHILD));
  // Element 2 is the open "<x>"; writing a child also writes its end tag, so the no-end-tag mark
  // is cleared.
  EXPECT_FALSE(open.Element(2).Has(XEF_NO_END_TAG));
}

TEST(Write, RefusedCallsChangeNothing) {
  struct Case {
    const char* name;
    std::uint32_t docFlags;
    int current;
    const char16_t* content;
    std::uint32_t flags;
  } cases[] = {
      {"read-file mode", XDF_READ_FILE, 1, nullptr, 0},
      {"as child without a current element", 0, 0, nullptr, XWF_AS_CHILD},
      {"as child in write-file mode", XDF_WRITE_FILE, 1, nullptr, XWF_AS_CHILD},
      {"no end tag with a text", 0, 1, u"t", XWF_NO_END_TAG},
      {"replace a content that holds elements", 0, 1, nullptr, XWF_AS_CHILD | XWF_REPLACE_CONTENT},
  };
  // Each refused call must leave the text, the three records (document, x and a) and the current
  // index unchanged.
  for (const Case& c : cases) {
    CXmlDocument doc(u"<x><a/></x>");
    doc.SetPosition(0, c.current, 0);
    doc.SetFlags(c.docFlags);
    EXPECT_FALSE(doc.AddElement(u"y", c.content, c.flags)) << c.name;
    EXPECT_EQ(U8(doc.DocumentText()), "<x><a/></x>") << c.name;
    EXPECT_EQ(doc.ElementCount(), 3) << c.name;
    EXPECT_EQ(doc.GetCurrentIndex(), c.current) << c.name;
  }
  CXmlDocument doc(u"<x/>");
  // Index 0 is the document record, never an element.
  EXPECT_FALSE(doc.SetAttribute(0, u"a", u"1", 0));
  EXPECT_FALSE(doc.SetAttribute(1, u"a", u"1", 0));  // no current element: nodeType is not element
  doc.SetPosition(0, 1, 0);
  doc.SetFlags(XDF_READ_FILE);
  // Read-file mode refuses the edit even with a valid current element.
  EXPECT_FALSE(doc.SetAttribute(1, u"a", u"1", 0));
  EXPECT_EQ(U8(doc.DocumentText()), "<x/>");
}

TEST(Write, SetAttribute) {
  struct Case {
    const char* text;
    const char16_t* name;
    const char16_t* value;
    const char* expected;
  } cases[] = {
      {"<e a='1' b=\"2\"/>", u"a", u"x\"y", "<e a=\"x&quot;y\" b=\"2\"/>"},
      {"<e a='1' b=\"2\"/>", u"c", u"v", "<e a='1' b=\"2\" c=\"v\"/>"},
      {"<e a='1' b=\"2\"/>", u"b", u"<'&>", "<e a='1' b=\"&lt;&apos;&amp;&gt;\"/>"},
      {"<option selected>x</option>", u"selected", u"yes", "<option selected=\"yes\">x</option>"},
      {"<e b=2/>", u"c", u"v", "<e b=2/ c=\"v\">"},
      {"<e b=2 />", u"b", u"3", "<e b=\"3\" />"},
      {"<e  b = 'x' >t</e>", u"b", u"", "<e  b = \"\" >t</e>"},
      {"<e>t</e>", u"a", u"1", "<e a=\"1\">t</e>"},
  };
  // A replaced value is always rewritten in double quotes with its special characters escaped; a
  // new attribute is appended after the last one with a leading space, and a valueless attribute
  // gains its value.
  for (const Case& c : cases) {
    CXmlDocument doc(U16(c.text).c_str());
    doc.SetPosition(0, 1, 0);
    ASSERT_TRUE(doc.SetAttribute(1, c.name, c.value, 0)) << c.text;
    EXPECT_EQ(U8(doc.DocumentText()), c.expected) << c.text;
    // GetAttribute returns the unescaped value that was set.
    EXPECT_EQ(doc.GetAttribute(c.name), std::u16string(c.value)) << c.text;
    ExpectSoundIndex(doc, c.text);
  }
}

TEST(Write, SetAttributeMovesChildrenAndLaterElements) {
  CXmlDocument doc(u"<r><p/><e><c/><d><f/></d></e><g/></r>");
  // In document order the records are 0 document, 1 r, 2 p, 3 e, 4 c, 5 d, 6 f and 7 g.
  const int before[] = {doc.Element(2).start, doc.Element(4).start, doc.Element(6).start, doc.Element(7).start};
  doc.SetPosition(1, 3, 0);
  // ` n="-12"` is 8 units long, the shift expected for every record after the start tag of e.
  ASSERT_TRUE(doc.SetAttributeNumber(3, u"n", -12, 0));
  EXPECT_EQ(U8(doc.DocumentText()), "<r><p/><e n=\"-12\"><c/><d><f/></d></e><g/></r>");
  EXPECT_EQ(doc.Element(2).start, before[0]);       // before the edit
  EXPECT_EQ(doc.Element(4).start, before[1] + 8);   // a child
  EXPECT_EQ(doc.Element(6).start, before[2] + 8);   // a grandchild
  EXPECT_EQ(doc.Element(7).start, before[3] + 8);   // after the element
  ExpectSoundIndex(doc, "attribute with children");
}

TEST(Write, ResultMarkupIsBuiltWithTheWriters) {
  // Many entries in a row: each write keeps the index equal to a fresh parse.
  CXmlDocument doc;
  for (int i = 0; i < 20; ++i) {
    // Making the element added last the current one turns each entry into the next sibling; on the
    // first pass the current index is 0, which appends at the end.
    doc.SetPosition(0, doc.GetCurrentIndex(), 0);
    ASSERT_TRUE(doc.AddElement(u"entry", u"", XWF_NO_LINE_BREAK));
    ASSERT_TRUE(doc.SetAttribute(doc.GetCurrentIndex(), u"tagname", u"a&b", 0));
    ASSERT_TRUE(doc.SetAttributeNumber(doc.GetCurrentIndex(), u"offset", i, 0));
    ASSERT_TRUE(IndexIsConsistent(doc)) << i;
  }
  ExpectSoundIndex(doc, "twenty entries");
  // The document record plus twenty entries.
  EXPECT_EQ(doc.ElementCount(), 21);
}

}  // namespace

namespace {

// A long series of seeded random writes on well-formed documents: after each
// one the index must be consistent and equal to a fresh parse of the text.
// (XWF_NO_END_TAG is left out: a start tag without end tag pairs with a later
// end tag of its name when the text is parsed again.)
TEST(Write, RandomEditsKeepTheIndexEqualToAFreshParse) {
  const char16_t* starts[] = {u"", u"<r/>", u"<r>\r\n <a/>\r\n <b>t</b>\r\n</r>", u"<r><a><b/></a><c></c></r>"};
  const std::uint32_t flagChoices[] = {0, XWF_NO_LINE_BREAK, XWF_BEFORE, XWF_AS_CHILD, XWF_AS_CHILD | XWF_BEFORE,
                                       XWF_SPACE_BEFORE_SLASH, XWF_AS_CHILD | XWF_NO_LINE_BREAK, XWF_CDATA,
                                       XWF_AS_CHILD | XWF_REPLACE_CONTENT};
  const char16_t* texts[] = {nullptr, u"", u"x<y&z", u"]]>"};
  unsigned seed = 12345;
  // A fixed-seed linear congruential generator, so the series of edits repeats on every run; the
  // higher bits are used because the low bits vary little.
  auto next = [&](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  for (const char16_t* start : starts) {
    CXmlDocument doc(start);
    for (int step = 0; step < 80; ++step) {
      // A consistent position: a random element as the current one, and
      // sometimes one of its children as the child position.
      const int e = static_cast<int>(next(static_cast<unsigned>(doc.ElementCount())));
      // The child position is the current element's first child, and the parent comes from the
      // record, so the position always agrees with the links.
      const int child = e != 0 && next(2) ? doc.Element(e).firstChild : 0;
      doc.SetPosition(e != 0 ? doc.Element(e).parent : 0, e, child);
      if (next(3) == 0 && e != 0) {
        ASSERT_TRUE(doc.SetAttribute(e, next(2) ? u"k" : u"v", next(2) ? u"1\"2" : u"", 0));
      } else {
        const std::uint32_t flags = flagChoices[next(9)];
        // The result is ignored because some draws are refused, such as a child without a current
        // element, or replacing a content that holds elements; the index must stay sound either
        // way.
        doc.AddElement(next(2) ? u"n" : u"m", texts[next(4)], flags);
      }
      ASSERT_TRUE(IndexIsConsistent(doc)) << step;
      ASSERT_TRUE(IndexMatchesFreshParse(doc)) << step;
    }
    // After 80 steps enough additions must have succeeded to pass 30 records.
    EXPECT_GT(doc.ElementCount(), 30);
  }
}

TEST(Write, LongEndTagsKeepTheirExactLength) {
  // The end tag is "</a", 1100 spaces and ">", 1104 units in all.
  const std::u16string text = u"<a><b/></a" + std::u16string(1100, u' ') + u">";
  CXmlDocument doc(text.c_str());
  ASSERT_TRUE(doc.HasValidRoot());
  EXPECT_EQ(doc.Element(1).endTagLength, 1104);
  EXPECT_EQ(doc.Element(1).length, static_cast<int>(text.size()));
  doc.SetPosition(0, 1, 0);
  ASSERT_TRUE(doc.AddElement(u"c", nullptr, XWF_AS_CHILD | XWF_NO_LINE_BREAK));
  // c goes in as the last child of a, after "<a><b/>": 3 + 4 = 7.
  EXPECT_EQ(doc.Element(3).start, 7);
  ExpectSoundIndex(doc, "long end tag");
}

// In write-file mode the index holds only the element written last; the
// record before it goes to the deleted list and is never handed out again.
TEST(Write, WriteFileModeKeepsOnlyTheLastElement) {
  CXmlDocument doc;
  doc.SetFlags(XDF_WRITE_FILE);
  ASSERT_TRUE(doc.AddElement(u"a", u"", XWF_NO_LINE_BREAK));
  ASSERT_TRUE(doc.AddElement(u"b", u"", XWF_NO_LINE_BREAK));
  EXPECT_EQ(U8(doc.DocumentText()), "<a/><b/>");
  // Record 1 was freed, so the document's first child is 2, and that record's previous-sibling
  // link names itself because it is also the last child.
  EXPECT_EQ(doc.Element(0).firstChild, 2);
  EXPECT_EQ(doc.Element(0).length, 8);
  EXPECT_EQ(doc.Element(1).levelFlags, XEF_FREE);
  EXPECT_FALSE(doc.IsLiveIndex(1));
  EXPECT_TRUE(doc.Element(2).Has(XEF_FIRST_CHILD));
  EXPECT_EQ(doc.Element(2).prevSibling, 2);
  EXPECT_EQ(doc.GetCurrentIndex(), 2);
  EXPECT_EQ(doc.GetParentIndex(), 0);
  EXPECT_TRUE(doc.HasValidRoot());
}

}  // namespace
