#pragma once
// One record of the element index. Offsets and lengths count UTF-16 units of
// the document text. The two tag lengths are kept as exact fields so that a
// tag of any length is described without truncation.
#include <cstdint>

#include "xml/XmlFlags.h"

struct XmlElementRecord {
  std::int32_t start;         // offset of the element's '<'
  std::int32_t length;        // '<' through the end tag's '>' (the start tag's length without end tag)
  std::int32_t startTagLength;  // '<' through '>' of the start tag
  std::int32_t endTagLength;    // 0 when there is no end tag
  std::uint32_t levelFlags;   // bits 0-15 nesting level (saturated), bits 16-31 XEF_* flags
  std::int32_t parent;        // 0 for a top-level element
  std::int32_t firstChild;    // 0 for none
  std::int32_t nextSibling;   // 0 for none; on the deleted list the next deleted record
  std::int32_t prevSibling;   // in a first child: the parent's last child

  int Level() const { return static_cast<int>(levelFlags & XEF_LEVEL_MASK); }
  void SetLevel(int level) {
    std::uint32_t l = level < 0 ? 0u : level > 0xFFFF ? 0xFFFFu : static_cast<std::uint32_t>(level);
    levelFlags = (levelFlags & ~XEF_LEVEL_MASK) | l;
  }
  bool Has(std::uint32_t flag) const { return (levelFlags & flag) != 0; }
  void Set(std::uint32_t flag) { levelFlags |= flag; }
  void Clear(std::uint32_t flag) { levelFlags &= ~flag; }
  int ContentLength() const { return length - startTagLength - endTagLength; }
};
