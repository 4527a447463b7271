#pragma once
// The parser's open elements, innermost on top, and the search for the one an
// end tag closes: the topmost entry whose name the end tag's name equals under
// the rule of XmlTokenCursor::TokenEquals (the end tag's name equals the first
// characters of the entry's name, which then ends or goes on with '=', '[' or
// ']').
//
// An entry holds only its element: the name is read in place in the text,
// just after the element's '<', and ends where the tokenizer ended it (white
// space, '/' or '>'), so opening an element copies nothing and costs 4 bytes.
//
// Most end tags close the top entry, which is compared directly. The first
// end tag that does not has an index built over the entries not yet in it;
// each entry enters the index at most once and leaves it when popped. The
// index is a radix tree of the open names (XmlOpenNameTree): its size grows
// with the number of entries in it, not with the length of their names or
// with how many '=', '[' or ']' they hold, and a lookup costs the length of
// the end tag's name.
//
// One thread; lives for one parse. Errors: only std::bad_alloc.
#include <vector>

#include "xml/XmlElementTable.h"
#include "xml/XmlOpenNameTree.h"
#include "xml/XmlTokenCursor.h"

class XmlOpenElements {
 public:
  // elements: the table whose records give each element's start; it must
  // outlive this object and may grow meanwhile.
  XmlOpenElements(const XmlElementTable& elements, bool ignoreCase);

  int Depth() const { return static_cast<int>(entries_.size()); }
  bool Empty() const { return entries_.empty(); }
  int TopElement() const { return entries_.back(); }
  // The element one below the top, or fallback when the top is the bottom entry.
  int ElementBelowTop(int fallback) const {
    return entries_.size() >= 2 ? entries_[entries_.size() - 2] : fallback;
  }
  int ElementAt(int depth) const { return entries_[static_cast<size_t>(depth - 1)]; }
  // Where the name of the entry at depth (1 = bottom) lies in text: it begins
  // just after the element's '<'; NameLengthAt counts its units.
  int NameStartAt(int depth) const { return elements_[ElementAt(depth)].start + 1; }
  int NameLengthAt(const char16_t* text, int depth) const;

  // Opens element, a start tag (not an empty-element tag) already in the table.
  void Push(int element) { entries_.push_back(element); }
  void Pop();
  // Drops the index at once, for when every entry is about to be popped.
  void ForgetIndex() { index_.Clear(); }
  // Depth (1 = bottom) of the topmost entry that the cursor's token (an end
  // tag's name in cursor.text) closes; 0 when none. cursor.text must be the
  // text the entries were opened in (it may have moved and grown since).
  int FindMatch(const XmlTokenCursor& cursor);

 private:
  bool NameMatches(int depth, const char16_t* text, const char16_t* name, int length) const;
  void IndexUpToTop(const char16_t* text);

  const XmlElementTable& elements_;
  bool ignoreCase_;
  std::vector<int> entries_;  // the open elements, bottom first
  XmlOpenNameTree index_;  // holds entries 1 to index_.Depth()
};
