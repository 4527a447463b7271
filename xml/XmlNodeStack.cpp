#include "xml/XmlNodeStack.h"

#include <algorithm>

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
  Entry(0).Reset(0, 1);
}

void XmlNodeStack::Resize(unsigned n) {
  auto grown = std::make_unique<XmlNodeStackEntry[]>(n);
  const int keep = std::min(capacity, static_cast<int>(n));
  for (int i = 0; i < keep; ++i) grown[static_cast<size_t>(i)] = std::move(entries[static_cast<size_t>(i)]);
  entries = std::move(grown);
  capacity = static_cast<int>(n);
}

void XmlNodeStack::Push(const char16_t* name, int length) {
  if (++top == capacity) Resize(2u * static_cast<unsigned>(capacity));
  Entry(top).SetName(name, length);
}

void XmlNodeStack::PushNew(const char16_t* name, int length) {
  if (++used == capacity) Resize(2u * static_cast<unsigned>(capacity));
  Entry(used).SetName(name, length);
  Entry(used).owner = base;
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
  if (top != base && cursor.TokenEquals(Entry(top).name.c_str())) {
    if (Entry(top).useCount != 0) ++Entry(top).useCount;
    return;
  }
  const char16_t* name = cursor.text + cursor.tokenStart;
  const int length = cursor.TokenLength();
  if (top != base) {
    for (int i = buckets[HashNodeName(name, length, ignoreCase)]; i != 0; i = Entry(i).bucketNext) {
      XmlNodeStackEntry& e = Entry(i);
      if (e.owner != base || !cursor.TokenEquals(e.name.c_str())) continue;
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
    e.SetName(name, length);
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
