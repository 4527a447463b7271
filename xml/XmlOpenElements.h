#pragma once
// The parser's view of its open elements: for each entry of the node stack the
// element it stands for, and an index from every name an end tag can match
// to the stack depths holding it, so that finding the element an end tag
// closes costs the end tag's length, not the depth of the stack. Most end
// tags close the top entry, so the index is built only when one does not,
// and then only over the entries not yet in it: each entry enters it at most
// once and leaves it when popped.
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "xml/XmlNodeStack.h"
#include "xml/XmlTokenCursor.h"

class XmlOpenElements {
 public:
  explicit XmlOpenElements(bool ignoreCase) : ignoreCase_(ignoreCase) {}

  int Depth() const { return static_cast<int>(elements_.size()); }
  bool Empty() const { return elements_.empty(); }
  int TopElement() const { return elements_.back(); }
  // The element one below the top, or fallback when the top is the bottom entry.
  int ElementBelowTop(int fallback) const {
    return elements_.size() >= 2 ? elements_[elements_.size() - 2] : fallback;
  }
  int ElementAt(int depth) const { return elements_[static_cast<size_t>(depth - 1)]; }
  const std::u16string& TopName() { return names_.Entry(names_.top).name; }

  void Push(int element, const char16_t* name, int length);
  void Pop();
  // Depth (1 = bottom) of the topmost entry whose name the cursor's token
  // equals under TokenEquals; 0 when none.
  int FindMatch(const XmlTokenCursor& cursor);

 private:
  template <typename Visit>
  void ForEachKey(const char16_t* name, int length, Visit visit) const;
  std::uint64_t KeyOf(const char16_t* name, int length) const;
  void IndexUpToTop();

  bool ignoreCase_;
  XmlNodeStack names_;
  std::vector<int> elements_;
  int indexedDepth_ = 0;  // entries 1 to this depth are in depthsByKey_
  std::unordered_map<std::uint64_t, std::vector<int>> depthsByKey_;
};
