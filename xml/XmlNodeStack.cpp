#include "xml/XmlNodeStack.h"

#include <algorithm>
#include <cstring>

#include "xml/XmlFlags.h"
#include "xml/XmlTokenCursor.h"

void XmlNodeStackEntry::Reset(int newLink, int newLevel) {
  useCount = 1;
  level = newLevel;
  link = newLink;
  childLink = 0;
  bucketNext = 0;
  bucketPrev = 0;
  bucket = -1;
}

XmlNodeStack::XmlNodeStack() {
  Resize(7);
  Entry(0) = XmlNodeStackEntry{0, 0, 1, 1, 0, 0, 0, -1, 0, 0};
  ready_ = 1;
  names_.push_back(u'\0');  // entry 0's empty name
}

void XmlNodeStack::Resize(unsigned n) {
  // Plain records: the new ones stay unset until PushNew hands them out.
  auto grown = std::make_unique_for_overwrite<XmlNodeStackEntry[]>(n);
  ready_ = std::min(ready_, static_cast<int>(n));
  if (ready_ > 0) std::memcpy(grown.get(), entries_.get(), sizeof(XmlNodeStackEntry) * static_cast<size_t>(ready_));
  entries_ = std::move(grown);
  capacity = static_cast<int>(n);
}

std::u16string_view XmlNodeStack::Name(int i) const {
  return std::u16string_view(NameData(i), static_cast<size_t>(Entry(i).nameLength));
}

// A name that fits where the entry's old one was takes its place; any other
// goes to the end of the pool.
void XmlNodeStack::SetName(int i, const char16_t* name, int length) {
  XmlNodeStackEntry& e = Entry(i);
  const size_t n = static_cast<size_t>(length);
  if (length <= e.nameLength) {
    char16_t* slot = names_.data() + e.nameStart;
    std::char_traits<char16_t>::copy(slot, name, n);
    slot[n] = u'\0';
  } else {
    e.nameStart = static_cast<int>(names_.size());
    names_.append(name, n).push_back(u'\0');
  }
  e.nameLength = length;
}

void XmlNodeStack::PushNew(const char16_t* name, int length) {
  if (++used == capacity) Resize(2u * static_cast<unsigned>(capacity));
  // used only grows: the entry is a fresh one, its name goes to the pool's end.
  Entry(used) = XmlNodeStackEntry{0, -1, 1, 1, base, 0, 0, -1, 0, 0};
  ready_ = used + 1;
  SetName(used, name, length);
  top = used;
}

void XmlNodeStack::LinkBucket(int b, int index) {
  XmlNodeStackEntry& e = Entry(index);
  e.bucket = b;
  e.bucketPrev = 0;
  e.bucketNext = buckets[b];
  if (buckets[b] != 0) Entry(buckets[b]).bucketPrev = index;
  buckets[b] = index;
}

void XmlNodeStack::UnlinkBucket(XmlNodeStackEntry& e) {
  if (e.bucket < 0) return;
  if (e.bucketNext != 0) Entry(e.bucketNext).bucketPrev = e.bucketPrev;
  if (e.bucketPrev != 0)
    Entry(e.bucketPrev).bucketNext = e.bucketNext;
  else
    buckets[e.bucket] = e.bucketNext;
  e.bucket = -1;
  e.bucketNext = 0;
  e.bucketPrev = 0;
}

void XmlNodeStack::Open(XmlTokenCursor& cursor) {
  const bool ignoreCase = (cursor.flags & XDF_IGNORE_CASE) != 0;
  if (top != base && cursor.TokenEquals(NameData(top))) {
    if (Entry(top).useCount != 0) ++Entry(top).useCount;
    return;
  }
  const char16_t* name = cursor.text + cursor.tokenStart;
  const int length = cursor.TokenLength();
  if (top != base) {
    for (int i = buckets[HashNodeName(name, length, ignoreCase)]; i != 0; i = Entry(i).bucketNext) {
      XmlNodeStackEntry& e = Entry(i);
      if (e.owner != base || !cursor.TokenEquals(NameData(i))) continue;
      if (e.childLink != 0) Entry(e.childLink).link = e.link;
      if (e.link != 0) Entry(e.link).childLink = e.childLink;
      e.level = Entry(top).level;
      e.link = top;
      if (e.useCount != 0) ++e.useCount;
      top = i;
      return;
    }
  }
  if (top != base && Entry(top).level == 256) {
    XmlNodeStackEntry& e = Entry(top);
    SetName(top, name, length);
    e.useCount = 0;
    UnlinkBucket(e);
  } else {
    const bool atBase = top == base;
    const int oldTop = top;
    const int oldLevel = atBase ? 0 : Entry(top).level;
    PushNew(name, length);
    Entry(used).Reset(atBase ? 0 : oldTop, oldLevel + 1);
  }
  // The entry now on top carries the new name: the renamed one at the level
  // cap (which need not be the last handed out), else the one just made.
  LinkBucket(HashNodeName(name, length, ignoreCase), top);
}

int HashNodeName(const char16_t* name, int length, bool ignoreCase) {
  std::uint32_t sum = 0;
  for (int i = 0; i < length; ++i) {
    const char16_t c = name[i];
    sum += c;
    if (ignoreCase && c >= u'A' && c <= u'Z') sum += 32;
  }
  return static_cast<int>(sum % XmlNodeStack::kBuckets);
}
