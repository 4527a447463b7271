// Writing elements and attributes in place, keeping the index consistent.
#include <string>

#include "xml/CXmlDocument.h"
#include "xml/XmlFileStream.h"
#include "xml/XmlMarkup.h"

namespace {

// The line break is added after inserted markup unless XWF_NO_LINE_BREAK is set, and its two units
// are why InsertMarkup moves the offset by 2 when it opens an empty or bare parent.
const std::u16string kLineBreak = u"\r\n";

bool IsEmptyText(const char16_t* text) { return text == nullptr || text[0] == 0; }

}  // namespace

// Capacity grows by half again plus 128 before the replace, so a run of insertions reallocates
// rarely: text growing to 1100 units past its capacity reserves 1100 + 550 + 128 = 1778. The
// values at and removeCount must lie within the text.
void ReplaceText(std::u16string& text, int at, int removeCount, const std::u16string& insert) {
  const size_t newLength = text.size() - static_cast<size_t>(removeCount) + insert.size();
  if (newLength > text.capacity()) text.reserve(newLength + newLength / 2 + 128);
  text.replace(static_cast<size_t>(at), static_cast<size_t>(removeCount), insert);
}

void CXmlDocument::ReplaceDocumentText(int at, int removeCount, const std::u16string& insert) {
  ReplaceText(documentText, at, removeCount, insert);
}

// Writes a new element after the current element, before it with XWF_BEFORE, or under it with
// XWF_AS_CHILD, then links its record and moves the position to it. It fails on a null name, in
// read mode, with text together with XWF_NO_END_TAG, and when replacing a content that holds
// elements.
bool CXmlDocument::AddElement(const char16_t* name, const char16_t* text, std::uint32_t writeFlags) {
  if (name == nullptr || (flags & XDF_READ_FILE)) return false;
  if ((writeFlags & XWF_AS_CHILD) && (currentIndex == 0 || (flags & XDF_WRITE_FILE))) return false;
  if ((writeFlags & XWF_NO_END_TAG) && !IsEmptyText(text)) return false;
  const bool asChild = (writeFlags & XWF_AS_CHILD) != 0;
  int P = asChild ? currentIndex : parentIndex;
  int A = asChild ? childIndex : currentIndex;
  // A position set by hand may not hold the current element under the parent:
  // link beside the reference element where it really stands.
  if (A != 0 && Rec(A).parent != P) {
    // As a child, a stale child position is dropped, so the element is placed as if no child were
    // selected.
    if (asChild)
      A = 0;
    else
      P = Rec(A).parent;
  }
  // Replacing a content that holds elements would leave their records behind.
  if ((writeFlags & XWF_REPLACE_CONTENT) && Rec(P).firstChild != 0) return false;

  const std::u16string tagName(name);
  const int L = static_cast<int>(tagName.size());
  XmlInsertRequest request(writeFlags);
  XmlElementRecord n{};
  if (!IsEmptyText(text)) {
    const std::u16string content =
        (writeFlags & XWF_CDATA) ? WrapCdataSection(text) : EscapeMarkup(text, writeFlags);
    // For the name item and the text x this gives <item>x</item>, with a start tag of 4 + 2 = 6
    // units and an end tag of 4 + 3 = 7, whatever escaping does to the content.
    request.markup = u"<" + tagName + u">" + content + u"</" + tagName + u">";
    n.startTagLength = L + 2;
    n.endTagLength = L + 3;
  } else {
    // XWF_NO_END_TAG gives <item>, XWF_SPACE_BEFORE_SLASH gives <item />, and otherwise the result
    // is <item/>; in each case the whole markup is the start tag.
    const char16_t* close = (writeFlags & XWF_NO_END_TAG)           ? u">"
                            : (writeFlags & XWF_SPACE_BEFORE_SLASH) ? u" />"
                                                                   : u"/>";
    request.markup = u"<" + tagName + close;
    n.startTagLength = static_cast<int>(request.markup.size());
    n.endTagLength = 0;
  }
  n.length = static_cast<int>(request.markup.size());

  const int N = AllocateElement();
  const int replaced = InsertMarkup(P, A, request);
  n.start = request.offset;
  n.firstChild = 0;
  n.levelFlags = (writeFlags & XWF_NO_END_TAG) ? XEF_NO_END_TAG : 0;
  Rec(N) = n;
  // In write-file mode the record is not linked into the tree. The stream's cursor token spans the
  // tag name from start + 1 to start + L, so for <item at offset 10 the name covers 11 to 14.
  if (flags & XDF_WRITE_FILE) {
    P = LinkWrittenElement(P, A, N);
    if (filePosition != nullptr) {
      XmlTokenCursor cursor(documentText.c_str(), 0, flags);
      cursor.tokenStart = Rec(N).start + 1;
      cursor.tokenEnd = Rec(N).start + L;
      filePosition->OpenElement(cursor);
    }
  } else {
    LinkElement(P, A, N);
    // Every later element and each ancestor's length move by the inserted units less the removed
    // ones; the inserted units count the line breaks and, for an opened empty parent, its new end
    // tag.
    ShiftOffsets(N, static_cast<int>(request.markup.size()) - replaced);
  }
  // As a child, the new element becomes the child position under the current element; otherwise it
  // becomes the current element with no child selected.
  if (asChild)
    SetPosition(parentIndex, P, N);
  else
    SetPosition(P, N, 0);
  return true;
}

// Picks where the markup goes and the sibling A that the record will follow (0 meaning first
// child), adds line breaks, opens a parent that is only a start tag, and then edits the text. It
// returns the units removed, which are nonzero only when content is replaced or a /> turns into >.
int CXmlDocument::InsertMarkup(int P, int& A, XmlInsertRequest& request) {
  const std::uint32_t wf = request.flags;
  const bool noBreak = (wf & XWF_NO_LINE_BREAK) != 0;
  const XmlElementRecord& p = Rec(P);
  // A parent is empty when it is a start tag alone, as <p/> or an unended <p>; it is bare when
  // nothing lies between its tags.
  const bool empty = P != 0 && p.startTagLength == p.length;
  const bool bare = P != 0 && p.ContentLength() == 0;
  const int afterStartTag = P != 0 ? p.start + p.startTagLength : 0;
  const int lastChild = p.firstChild != 0 ? Rec(p.firstChild).prevSibling : 0;
  request.length = static_cast<int>(request.markup.size());

  int offset = 0;
  if (A != 0 && !(wf & XWF_BEFORE)) {
    offset = Rec(A).start + Rec(A).length;
  } else if (A != 0) {
    offset = Rec(A).start;
    A = Rec(A).Has(XEF_FIRST_CHILD) ? 0 : Rec(A).prevSibling;
  } else if (empty) {
    // Opened below; linked as the first child.
  } else if (wf & XWF_BEFORE) {
    offset = afterStartTag;
  } else if (wf & XWF_REPLACE_CONTENT) {
    offset = afterStartTag;
    A = lastChild;
  } else {
    // With no reference element, the markup goes just before the parent's end tag, or at the end
    // of the text at document level.
    offset = P != 0 ? p.start + p.length - p.endTagLength : static_cast<int>(documentText.size());
    A = lastChild;
  }
  if ((flags & XDF_WRITE_FILE) && A == 0 && !empty) offset = 0;

  if (!noBreak && !(wf & XWF_REPLACE_CONTENT) && !empty) {
    XmlTokenCursor cursor(documentText.c_str(), 0, flags);
    offset = cursor.SkipWhitespaceToTag(offset);
  }
  if (!noBreak) request.markup += kLineBreak;

  int at = offset;
  int removed = 0;
  if (empty) {
    XmlElementRecord& parent = Rec(P);
    const std::u16string parentName = GetTagName(P);
    // For <list/> with a new <item/>, the markup becomes > break <item/> break </list and replaces
    // the slash. The start tag then shrinks to 6 units, the end tag becomes 4 + 3 = 7, and the
    // element starts at the slash plus 1 plus 2. For an unended <list>, the same markup goes
    // before the existing > and nothing is removed.
    request.markup = u">" + (noBreak ? std::u16string() : kLineBreak) + request.markup + u"</" + parentName;
    if (parent.Has(XEF_NO_END_TAG)) {
      at = parent.start + parent.startTagLength - 1;  // before the closing '>'
      parent.Clear(XEF_NO_END_TAG);
    } else {
      at = parent.start + parent.startTagLength - 2;  // the '/' of "/>"
      removed = 1;
      parent.startTagLength -= 1;
    }
    parent.endTagLength = static_cast<int>(parentName.size()) + 3;
    offset = at + 1;
  } else if ((wf & XWF_REPLACE_CONTENT) && !bare) {
    at = afterStartTag;
    removed = p.ContentLength();
  } else if (bare) {
    // A bare parent gets a break on both sides of the new element.
    if (!noBreak) request.markup = kLineBreak + request.markup;
    at = afterStartTag;
  }
  if (!noBreak && (empty || bare)) offset += 2;
  if (flags & XDF_WRITE_FILE) {
    // When text is flushed, every offset here moves back by the units written. For an opened
    // parent the flush stops at its start tag, which this edit rewrites.
    const int flushed = FlushBeforeEdit(empty ? Rec(P).start : at, removed, request.markup);
    at -= flushed;
    offset -= flushed;
    if (empty) Rec(P).start -= flushed;
  }
  request.offset = offset;
  ReplaceDocumentText(at, removed, request.markup);
  return removed;
}

// Links N after A under P, or as the first child when A is 0. In each sibling list the first
// child's prevSibling points to the last child, the last child's nextSibling is 0, and only the
// first child has XEF_FIRST_CHILD. For example, with children 5 and 7, linking 9 after 7 sets
// 7.next = 9, 9.prev = 7 and 5.prev = 9.
void CXmlDocument::LinkElement(int P, int A, int N) {
  XmlElementRecord& n = Rec(N);
  n.parent = P;
  if (A != 0) {
    XmlElementRecord& a = Rec(A);
    n.Clear(XEF_FIRST_CHILD);
    n.nextSibling = a.nextSibling;
    if (a.nextSibling != 0)
      Rec(a.nextSibling).prevSibling = N;
    else
      Rec(Rec(P).firstChild).prevSibling = N;
    a.nextSibling = N;
    n.prevSibling = A;
  } else {
    n.Set(XEF_FIRST_CHILD);
    XmlElementRecord& p = Rec(P);
    if (p.firstChild != 0) {
      XmlElementRecord& f = Rec(p.firstChild);
      n.nextSibling = p.firstChild;
      n.prevSibling = f.prevSibling;
      f.prevSibling = N;
      f.Clear(XEF_FIRST_CHILD);
    } else {
      n.nextSibling = 0;
      // A sole child is its own last sibling.
      n.prevSibling = N;
    }
    p.firstChild = N;
  }
  if (P != 0) n.SetLevel(Rec(P).Level() + 1);
}

// Moves by delta the start of E's children and of the later siblings of E and of each ancestor,
// with their subtrees, and adds delta to each ancestor's length, the document record's included.
// The caller adjusts E's own start and length.
void CXmlDocument::ShiftOffsets(int E, int delta) {
  if (Rec(E).startTagLength == 0 || delta == 0) return;
  // Walks a subtree in document order without a stack, climbing through parent links until it
  // reaches a later sibling.
  auto shiftSubtree = [&](int root) {
    for (int n = root;;) {
      Rec(n).start += delta;
      if (Rec(n).firstChild != 0) {
        n = Rec(n).firstChild;
        continue;
      }
      while (n != root && Rec(n).nextSibling == 0) n = Rec(n).parent;
      if (n == root) return;
      n = Rec(n).nextSibling;
    }
  };
  for (int c = Rec(E).firstChild; c != 0; c = Rec(c).nextSibling) shiftSubtree(c);
  for (int a = E; a != 0; a = Rec(a).parent) {
    for (int s = Rec(a).nextSibling; s != 0; s = Rec(s).nextSibling) shiftSubtree(s);
    Rec(Rec(a).parent).length += delta;
  }
}

// Sets one attribute in the start tag. A missing name is appended as name="value", a name written
// alone gets ="value" after it, and an existing value is replaced together with its opening quote.
// It fails in read mode, for an invalid element, when nodeType is not 1, and on a null name or
// value.
bool CXmlDocument::SetAttribute(int element, const char16_t* name, const char16_t* value,
                                std::uint32_t writeFlags) {
  element = ValidIndex(element);
  if ((flags & XDF_READ_FILE) || element == 0 || nodeType != 1 || name == nullptr || value == nullptr)
    return false;
  std::u16string quoted(1, u'"');
  quoted += EscapeMarkup(value, writeFlags | XWF_ESCAPE_QUOTES);
  quoted += u'"';
  XmlTokenCursor cursor(documentText.c_str(), Rec(element).start + 1, flags);
  int at = 0;
  int removed = 0;
  std::u16string insert;
  if (!cursor.FindAttribute(name)) {
    at = cursor.position;
    insert.append(1, u' ').append(name).append(1, u'=').append(quoted);
  } else if (cursor.tokenStart == cursor.attrMark + cursor.attrGap) {
    at = cursor.tokenEnd + 1;  // written as its name alone
    insert.append(1, u'=').append(quoted);
  } else {
    at = cursor.tokenStart - ((cursor.flags & XCF_QUOTED) ? 1 : 0);
    removed = cursor.position - at;
    insert = quoted;
  }
  // The start tag and the element grow by delta, and ShiftOffsets then moves what follows.
  const int delta = static_cast<int>(insert.size()) - removed;
  if (flags & XDF_WRITE_FILE) {
    const int flushed = FlushBeforeEdit(Rec(element).start, removed, insert);
    at -= flushed;
    Rec(element).start -= flushed;
  }
  ReplaceDocumentText(at, removed, insert);
  XmlElementRecord& r = Rec(element);
  r.startTagLength += delta;
  r.length += delta;
  ShiftOffsets(element, delta);
  return true;
}

// Writes the number in decimal, so -42 becomes "-42"; to_string yields only ASCII, so widening
// each byte gives the same characters.
bool CXmlDocument::SetAttributeNumber(int element, const char16_t* name, int value, std::uint32_t writeFlags) {
  const std::string digits = std::to_string(value);
  const std::u16string text(digits.begin(), digits.end());
  return SetAttribute(element, name, text.c_str(), writeFlags);
}

// Always clears the results. Text before the offset before is written out only when a stream is
// attached, before is positive, and the edited text would exceed both the chunk size and the
// current capacity. It returns the units written, which callers subtract from their offsets, or 0
// when nothing was written.
int CXmlDocument::FlushBeforeEdit(int before, int removeCount, const std::u16string& insert) {
  resultText.clear();
  if (filePosition == nullptr || before <= 0) return 0;
  const size_t after = documentText.size() - static_cast<size_t>(removeCount) + insert.size();
  if (after <= static_cast<size_t>(filePosition->ChunkSize()) || after <= documentText.capacity()) return 0;
  const bool written = filePosition->FlushText(documentText, before, false);
  resultText = filePosition->Results();
  return written ? before : 0;
}

// Keeps only the latest element indexed. The previous parent, or the reference element when there
// is no parent, is freed, and N becomes the document's sole child. It returns 0, which serves as
// the new parent.
int CXmlDocument::LinkWrittenElement(int P, int A, int N) {
  const int previous = P != 0 ? P : A;
  if (previous != 0 && previous != N) FreeElement(previous);
  XmlElementRecord& doc = Rec(0);
  doc.firstChild = N;
  doc.length = static_cast<int>(documentText.size());
  XmlElementRecord& n = Rec(N);
  n.parent = 0;
  n.nextSibling = 0;
  n.prevSibling = N;
  n.Set(XEF_FIRST_CHILD);
  return 0;
}
