#include "xml/XmlOpenElements.h"

#include "xml/XmlCharClass.h"

XmlOpenElements::XmlOpenElements(const XmlElementTable& elements, bool ignoreCase)
    : elements_(elements), ignoreCase_(ignoreCase), index_(ignoreCase) {}

void XmlOpenElements::Pop() {
  if (index_.Depth() == Depth()) index_.RemoveTop();
  entries_.pop_back();
}

int XmlOpenElements::NameLengthAt(const char16_t* text, int depth) const {
  const char16_t* name = text + NameStartAt(depth);
  int length = 0;
  while (!HasCharClass(name[length], XCC_TAG_NAME_END)) ++length;
  return length;
}

// TokenEquals with the entry's name in place. The end tag's name holds no
// white space, '/' or '>', so where the entry's name is shorter the
// comparison stops at the character that ended it; after `length` equal
// characters the entry's name matches when it ends there or goes on with
// '=', '[' or ']'.
bool XmlOpenElements::NameMatches(int depth, const char16_t* text, const char16_t* name, int length) const {
  const char16_t* entryName = text + NameStartAt(depth);
  if (CompareNames(name, entryName, length, ignoreCase_) != 0) return false;
  return HasCharClass(entryName[length], XCC_TAG_NAME_END | XCC_NAME_CONT);
}

void XmlOpenElements::IndexUpToTop(const char16_t* text) {
  for (int depth = index_.Depth() + 1; depth <= Depth(); ++depth) {
    index_.Add(text, NameStartAt(depth), NameLengthAt(text, depth));
  }
}

int XmlOpenElements::FindMatch(const XmlTokenCursor& cursor) {
  const int length = cursor.TokenLength();
  if (length <= 0 || Empty()) return 0;
  const char16_t* name = cursor.text + cursor.tokenStart;
  if (NameMatches(Depth(), cursor.text, name, length)) return Depth();
  IndexUpToTop(cursor.text);
  return index_.DeepestMatch(cursor.text, name, length);
}
