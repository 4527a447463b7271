// Giving a document its text and building the element index in one pass.
#include <new>
#include <string>

#include "xml/CXmlDocument.h"
#include "xml/XmlOpenElements.h"
#include "xml/XmlResultMarkup.h"

namespace {

// Elements closed without an end tag hand their children to their parent.
// Rewriting each child's parent at once makes a deep run of unended elements
// quadratic; instead such an element keeps, until the pass ends, the element
// that took its children in its own firstChild, as ~index (negative: it has
// no children of its own any more). The parents are resolved once after the
// pass, and the marks cleared.
int RedirectMark(int to) { return ~to; }

}  // namespace

bool CXmlDocument::SetDocumentText(const char16_t* text) {
  if (flags & (XDF_READ_FILE | XDF_WRITE_FILE)) return false;
  try {
    if (text) {
      documentText = text;
    } else {
      documentText.clear();
      elementTable->Reset();
    }
  } catch (const std::bad_alloc&) {
    documentText.clear();
    elementTable->Reset();
  }
  resultText.clear();
  return ParseDocument();
}

void CXmlDocument::ResetToEmpty() {
  std::u16string().swap(documentText);
  std::u16string().swap(resultText);
  elementTable->Reset();
  elementTable->Grow(8);
  Rec(0) = XmlElementRecord{};
  nextFreeIndex = 1;
  deletedHead = 0;
  SetPosition(0, 0, 0);
}

bool CXmlDocument::ParseDocument() {
  try {
    return ParseDocumentUnguarded();
  } catch (const std::bad_alloc&) {
    ResetToEmpty();
    return false;
  }
}

bool CXmlDocument::ParseDocumentUnguarded() {
  SetPosition(0, 0, 0);
  savedPositions->Clear();
  const int len = static_cast<int>(documentText.size());
  nextFreeIndex = 1;
  ReserveElements(len / 64 + 8);
  deletedHead = 0;
  Rec(0) = XmlElementRecord{};
  if (len != 0) {
    XmlTokenCursor cursor(documentText.c_str(), 0, flags);
    cursor.textLength = len;
    const int first = ParseElement(0, cursor);
    Rec(0).length = len;
    if (first == 0) {
      AppendResultEntry(&resultText, u"no_root_element", nullptr, 0, -1, -1);
    } else {
      Rec(0).firstChild = first;
      if (Rec(first).nextSibling != 0) AppendResultEntry(&resultText, u"root_has_sibling", nullptr, 0, -1, -1);
    }
  }
  SetPosition(0, 0, 0);
  return HasValidRoot();
}

int CXmlDocument::ParseElement(int parent, XmlTokenCursor& cursor) {
  XmlOpenElements open(*elementTable, (flags & XDF_IGNORE_CASE) != 0);
  bool redirected = false;
  XmlToken token;
  int P = parent;
  int first = 0;
  cursor.position = 0;

  auto closeUnended = [&](int depth, int offset2) {
    if (open.Depth() > depth) Rec(0).Set(XEF_ILL_FORMED);
    while (open.Depth() > depth) {
      const int e = open.TopElement();
      const int outer = open.ElementBelowTop(parent);
      XmlElementRecord& E = Rec(e);
      E.endTagLength = 0;
      E.Set(XEF_NO_END_TAG);
      E.length = E.startTagLength;
      if (E.firstChild != 0) {  // the children follow E as siblings in the outer element
        XmlElementRecord& firstMoved = Rec(E.firstChild);
        const int lastMoved = firstMoved.prevSibling;
        firstMoved.Clear(XEF_FIRST_CHILD);
        firstMoved.prevSibling = e;
        E.nextSibling = E.firstChild;
        E.firstChild = RedirectMark(outer);
        Rec(Rec(outer).firstChild).prevSibling = lastMoved;
        redirected = true;
      }
      if (E.Has(XEF_HOLDS_BAD_TAG)) {
        E.Clear(XEF_HOLDS_BAD_TAG);
        Rec(outer).Set(XEF_HOLDS_BAD_TAG);
      }
      if (resultText.size() < kResultTextLimit) {
        const std::u16string name(cursor.text + open.NameStartAt(open.Depth()),
                                  static_cast<size_t>(open.NameLengthAt(cursor.text, open.Depth())));
        AppendResultEntry(&resultText, u"unended_start_tag", name.c_str(), 0, E.start, offset2);
      }
      P = outer;
      open.Pop();
    }
  };

  for (int kind; (kind = cursor.NextNode(token)) != XTK_END;) {
    if (kind == XTK_START_TAG) {
      const int n = AllocateElement();
      if (first == 0) first = n;
      XmlElementRecord& r = Rec(n);
      r = XmlElementRecord{};
      const int firstChild = Rec(P).firstChild;
      LinkElement(P, firstChild != 0 ? Rec(firstChild).prevSibling : 0, n);  // as the last child
      r.start = token.start;
      r.startTagLength = token.length;
      r.length = token.length;
      if (!(token.tokenFlags & XTF_EMPTY_ELEMENT)) {
        open.Push(n);
        P = n;
      }
    } else if (kind == XTK_END_TAG) {
      const int d = open.FindMatch(cursor);
      if (d != 0) {
        XmlElementRecord& M = Rec(open.ElementAt(d));
        M.length = token.start + token.length - M.start;
        M.endTagLength = token.length;
        closeUnended(d, cursor.tokenStart - 1);
        P = open.ElementBelowTop(parent);
        open.Pop();
      } else {
        Rec(0).Set(XEF_ILL_FORMED);
        Rec(P).Set(XEF_HOLDS_BAD_TAG);
        if (resultText.size() < kResultTextLimit)
          AppendResultEntry(&resultText, u"lone_end_tag", cursor.TokenText().c_str(), 0, token.start, -1);
      }
    } else if (kind == XTK_ERROR) {
      Rec(0).Set(XEF_ILL_FORMED);
      Rec(P).Set(XEF_HOLDS_BAD_TAG);
      if (resultText.size() < kResultTextLimit) resultText += token.errors;
      token.errors.clear();
    }
  }
  open.ForgetIndex();  // no end tag follows
  closeUnended(0, static_cast<int>(documentText.size()));  // read-file mode may have grown it
  if (redirected) ResolveRedirectedParents(first);
  return first;
}

void CXmlDocument::ResolveRedirectedParents(int first) {
  auto resolve = [this](int element) {
    int root = element;
    while (Rec(root).firstChild < 0) root = ~Rec(root).firstChild;
    while (element != root) {  // path compression
      const int next = ~Rec(element).firstChild;
      Rec(element).firstChild = RedirectMark(root);
      element = next;
    }
    return root;
  };
  for (int i = first; i < nextFreeIndex; ++i) Rec(i).parent = resolve(Rec(i).parent);
  for (int i = first; i < nextFreeIndex; ++i) {
    if (Rec(i).firstChild < 0) Rec(i).firstChild = 0;
  }
}
