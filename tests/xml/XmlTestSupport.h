/*
 * Test helpers that read a CXmlDocument's records through Element and ElementCount: DocumentOrder
 * flattens the link tree, IndexIsConsistent walks it and checks each record against the text, and
 * IndexMatchesFreshParse reparses the text and compares records paired by document order.
 */
#pragma once
// Helpers shared by the document tests: an invariant checker of the element
// index, a comparison with a fresh parse, and UTF-8 views for messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/Utf.h"
#include "xml/CXmlDocument.h"

namespace xmltest {

inline std::string U8(const std::u16string& s) { return platform::Utf16ToUtf8(s); }
inline std::u16string U16(const std::string& s) { return platform::Utf8ToUtf16(s); }

// Elements in document order (a pre-order walk of the links from record 0).
inline std::vector<int> DocumentOrder(const CXmlDocument& doc) {
  std::vector<int> order;
  std::vector<int> stack;
  // A link of 0 means none, since record 0 is the document and is never a child; the stack holds
  // ancestors whose next siblings are still to be visited.
  for (int c = doc.Element(0).firstChild; c != 0;) {
    order.push_back(c);
    const XmlElementRecord& r = doc.Element(c);
    if (r.firstChild != 0) {
      stack.push_back(c);
      c = r.firstChild;
      continue;
    }
    c = r.nextSibling;
    // Climbs out of finished subtrees until an ancestor with a next sibling turns up, or the walk
    // ends.
    while (c == 0 && !stack.empty()) {
      c = doc.Element(stack.back()).nextSibling;
      stack.pop_back();
    }
  }
  return order;
}

// Checks links, the first child's previous-sibling link, XEF_FIRST_CHILD,
// parents, and that every element's offsets and lengths describe its tags.
inline ::testing::AssertionResult IndexIsConsistent(const CXmlDocument& doc) {
  const std::u16string& text = doc.DocumentText();
  const int n = doc.ElementCount();
  auto fail = [&](int e, const std::string& what) {
    return ::testing::AssertionFailure() << "element " << e << ": " << what << " in \"" << U8(text) << "\"";
  };
  // Record 0 must span the whole text.
  if (doc.Element(0).start != 0 || doc.Element(0).length != static_cast<int>(text.size()))
    return fail(0, "document record does not span the text");
  std::vector<int> seen(static_cast<size_t>(n), 0);
  std::vector<int> parents = {0};
  // Parents whose children are still to be checked; each child is pushed once, after it has passed
  // its own checks.
  std::vector<int> work = {0};
  while (!work.empty()) {
    const int p = work.back();
    work.pop_back();
    const XmlElementRecord& pr = doc.Element(p);
    // For the document, the content is the whole text; for an element, it lies between the end of
    // its start tag and the start of its end tag.
    const int contentStart = p == 0 ? 0 : pr.start + pr.startTagLength;
    const int contentEnd = p == 0 ? static_cast<int>(text.size()) : pr.start + pr.length - pr.endTagLength;
    int previous = 0;
    int last = 0;
    // The end of the previous sibling; children must follow in increasing offsets, without
    // overlap.
    int end = contentStart;
    for (int c = pr.firstChild; c != 0; c = doc.Element(c).nextSibling) {
      if (c < 0 || c >= n) return fail(c, "link out of range");
      // Catches cycles, and records linked under two parents.
      if (seen[static_cast<size_t>(c)]++) return fail(c, "reached twice");
      const XmlElementRecord& r = doc.Element(c);
      if (r.Has(XEF_FREE)) return fail(c, "free record linked");
      if (r.parent != p) return fail(c, "wrong parent");
      if (r.Has(XEF_FIRST_CHILD) != (previous == 0)) return fail(c, "XEF_FIRST_CHILD wrong");
      if (previous != 0 && r.prevSibling != previous) return fail(c, "prevSibling wrong");
      if (r.start < end) return fail(c, "overlaps the element before it");
      if (r.length < r.startTagLength + r.endTagLength || r.start + r.length > contentEnd)
        return fail(c, "lies outside its parent");
      if (text[static_cast<size_t>(r.start)] != u'<' || text[static_cast<size_t>(r.start + r.startTagLength - 1)] != u'>')
        return fail(c, "start tag misplaced");
      if (r.endTagLength > 0 && (text.compare(static_cast<size_t>(r.start + r.length - r.endTagLength), 2, u"</") != 0 ||
                                 text[static_cast<size_t>(r.start + r.length - 1)] != u'>'))
        return fail(c, "end tag misplaced");
      // Without an end tag, an element's length must equal its start tag, and the reverse.
      if ((r.endTagLength == 0) != (r.length == r.startTagLength)) return fail(c, "length disagrees with tags");
      end = r.start + r.length;
      previous = last = c;
      work.push_back(c);
    }
    // The first child's previous-sibling link must name the last child, which gives direct access
    // to the tail of the list.
    if (pr.firstChild != 0 && doc.Element(pr.firstChild).prevSibling != last)
      return fail(p, "first child's prevSibling does not name the last child");
  }
  // Any record that is not free but was never reached is cut off from the tree.
  for (int i = 1; i < n; ++i)
    if (!doc.Element(i).Has(XEF_FREE) && !seen[static_cast<size_t>(i)]) return fail(i, "not linked");
  return ::testing::AssertionSuccess();
}

// The index equals that of a fresh parse of the same text, element by element
// in document order (levels aside: moved elements keep theirs).
inline ::testing::AssertionResult IndexMatchesFreshParse(const CXmlDocument& doc) {
  CXmlDocument fresh(doc.DocumentText().c_str());
  const std::vector<int> a = DocumentOrder(doc);
  const std::vector<int> b = DocumentOrder(fresh);
  if (a.size() != b.size())
    return ::testing::AssertionFailure() << a.size() << " elements, fresh parse has " << b.size();
  // Maps this document's indices to the fresh parse's indices, since the numbering differs, so
  // that parents can be compared.
  std::vector<int> map(static_cast<size_t>(doc.ElementCount()), -1);
  map[0] = 0;
  for (size_t i = 0; i < a.size(); ++i) map[static_cast<size_t>(a[i])] = b[i];
  for (size_t i = 0; i < a.size(); ++i) {
    const XmlElementRecord& x = doc.Element(a[i]);
    const XmlElementRecord& y = fresh.Element(b[i]);
    // Level bits are masked out, because moved elements keep their old level.
    if (x.start != y.start || x.length != y.length || x.startTagLength != y.startTagLength ||
        x.endTagLength != y.endTagLength || (x.levelFlags & ~XEF_LEVEL_MASK) != (y.levelFlags & ~XEF_LEVEL_MASK) ||
        map[static_cast<size_t>(x.parent)] != y.parent)
      return ::testing::AssertionFailure()
             << "element #" << i << " (index " << a[i] << ") differs from a fresh parse: start " << x.start << "/"
             << y.start << ", length " << x.length << "/" << y.length << ", tags " << x.startTagLength << "+"
             << x.endTagLength << "/" << y.startTagLength << "+" << y.endTagLength << ", flags " << std::hex
             << x.levelFlags << "/" << y.levelFlags << std::dec << " in \"" << U8(doc.DocumentText()) << "\"";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace xmltest
