/*
 * Covers table setup, position changes, root checks, record allocation, sibling scans and the
 * reading of tag names and attributes. Every navigation method ends in SetPosition, which replaces
 * any index that is not live with 0 and resets the node offset and length. Records store no names.
 * Lookups re-tokenize documentText from a record's start plus one, so the records and the text
 * must stay in step. New records come from nextFreeIndex, and the table grows by half again when
 * it is full. Freed records are chained through nextSibling starting at deletedHead.
 */
#include "xml/CXmlDocument.h"

#include "xml/XmlFileStream.h"
#include "xml/XmlMarkup.h"

// The tables must exist before SetDocumentText(nullptr) empties the document and sets the position
// to (0, 0, 0).
CXmlDocument::CXmlDocument() {
  AllocateTables();
  SetDocumentText(nullptr);
}

CXmlDocument::CXmlDocument(const char16_t* text) : CXmlDocument() {
  SetDocumentText(text);
}

CXmlDocument::~CXmlDocument() {
  savedPositions->Clear();
  elementTable->Reset();
}

void CXmlDocument::AllocateTables() {
  filePosition.reset();
  savedPositions = std::make_unique<XmlSavedPositionMaps>();
  elementTable = std::make_unique<XmlElementTable>();
  flags = 0;
}

bool CXmlDocument::IsLiveIndex(int index) const {
  // An index is live only when it is below both nextFreeIndex and the table size. Record 0 passes
  // even if it carries the free flag.
  if (index < 0 || index >= nextFreeIndex || index >= elementTable->size()) return false;
  return index == 0 || !Rec(index).Has(XEF_FREE);
}

int CXmlDocument::SetPosition(int parent, int current, int child) {
  parentIndex = ValidIndex(parent);
  currentIndex = ValidIndex(current);
  childIndex = ValidIndex(child);
  // nodeType is 1 only when there is a current element. EnterElement and ReadAttributeValue refuse
  // to act unless it is 1.
  nodeType = currentIndex != 0 ? 1 : 0;
  nodeOffset = 0;
  nodeLength = 0;
  return currentIndex;
}

bool CXmlDocument::FindElement(const char16_t* path) {
  // Read-file mode is allowed here, unlike in FindChildElement. With current 0, the scan starts at
  // the parent's first child.
  if ((flags & XDF_WRITE_FILE) || elementTable->size() == 0) return false;
  XmlPath parsed(path, false);
  const int found = ScanSiblings(parentIndex, currentIndex, parsed);
  if (found == 0) return false;
  SetPosition(Rec(found).parent, found, 0);
  return true;
}

bool CXmlDocument::FindChildElement(const char16_t* path) {
  if (flags & (XDF_READ_FILE | XDF_WRITE_FILE)) return false;
  // With no current element, this first steps to the first matching top-level element; the result
  // is not checked.
  if (currentIndex == 0) FindElement(nullptr);
  XmlPath parsed(path, false);
  const int found = ScanSiblings(currentIndex, childIndex, parsed);
  if (found == 0) return false;
  const int current = Rec(found).parent;
  // The found child's parent becomes the current element and the found record becomes the child
  // position.
  SetPosition(Rec(current).parent, current, found);
  return true;
}

bool CXmlDocument::EnterElement() {
  if (currentIndex == 0 || nodeType != 1) return false;
  SetPosition(currentIndex, childIndex, 0);
  return true;
}

bool CXmlDocument::LeaveElement() {
  if (parentIndex == 0) return false;
  SetPosition(Rec(parentIndex).parent, parentIndex, currentIndex);
  return true;
}

bool CXmlDocument::HasValidRoot() const {
  if (flags & XDF_WRITE_FILE) return true;
  if (elementTable->size() == 0) return (flags & XDF_READ_FILE) != 0;
  const XmlElementRecord& doc = Rec(0);
  if (flags & XDF_READ_FILE) return !doc.Has(XEF_ILL_FORMED);
  // Exactly one top-level element means the first child exists and has no next sibling. In
  // read-file mode only the ill-formed flag is checked.
  return !doc.Has(XEF_ILL_FORMED) && doc.firstChild != 0 && Rec(doc.firstChild).nextSibling == 0;
}

bool CXmlDocument::ReserveElements(int n) {
  // When n is 0, the table grows by half. For example, nextFreeIndex 10 asks for 15 records. The
  // call always returns true.
  if (n == 0) n = nextFreeIndex + nextFreeIndex / 2;
  if (elementTable->size() < n) elementTable->Grow(n);
  return true;
}

int CXmlDocument::AllocateElement() {
  if (nextFreeIndex >= elementTable->size()) {
    ReserveElements(0);
    // Growing by half adds nothing when nextFreeIndex is 1, so this line grows by one record. That
    // guarantees the returned index exists.
    if (nextFreeIndex >= elementTable->size()) elementTable->Grow(nextFreeIndex + 1);
  }
  return nextFreeIndex++;
}

// The record's level flags are replaced by XEF_FREE alone, and its nextSibling now links it into
// the free chain. The old next sibling is returned so that a caller can keep walking the sibling
// list.
int CXmlDocument::FreeElement(int index) {
  XmlElementRecord& r = Rec(index);
  const int next = r.nextSibling;
  r.nextSibling = deletedHead;
  r.levelFlags = XEF_FREE;
  deletedHead = index;
  return next;
}

int CXmlDocument::ScanSiblings(int parent, int after, XmlPath& path) const {
  if (path.kind == XPK_INVALID || path.kind == XPK_ABSOLUTE || path.kind == XPK_ANYWHERE) return 0;
  // With after 0, the scan starts at the parent's first child; otherwise it starts after the given
  // sibling.
  int candidate = after != 0 ? Rec(after).nextSibling : Rec(parent).firstChild;
  // XPK_NEXT takes the first candidate without comparing names.
  if (path.kind == XPK_NEXT) return candidate;
  XmlTokenCursor cursor(documentText.c_str(), 0, flags);
  for (; candidate != 0; candidate = Rec(candidate).nextSibling) {
    // Skips the '<' so that the first token is the tag name, which is compared with the name part
    // of the path.
    cursor.position = Rec(candidate).start + 1;
    if (cursor.NextToken() && cursor.TokenEquals(path.text + path.nameStart)) return candidate;
  }
  return 0;
}

std::u16string CXmlDocument::ReadAttributeValue(int element, const char16_t* name) const {
  element = ValidIndex(element);
  // nodeType checks the current position even when another element is passed in. An element index
  // that is not live also counts as 0 here and yields an empty string.
  if (element == 0 || nodeType != 1 || name == nullptr) return {};
  XmlTokenCursor cursor(documentText.c_str(), Rec(element).start + 1, flags);
  if (!cursor.FindAttribute(name)) return {};
  return UnescapeMarkup(documentText.c_str() + cursor.tokenStart, cursor.TokenLength(), flags);
}

std::u16string CXmlDocument::GetAttribute(const char16_t* name) const {
  return ReadAttributeValue(currentIndex, name);
}

std::u16string CXmlDocument::GetTagName(int element) const {
  element = ValidIndex(element);
  if (element == 0) return {};
  XmlTokenCursor cursor(documentText.c_str(), Rec(element).start + 1, flags);
  return cursor.NextToken() ? cursor.TokenText() : std::u16string();
}
