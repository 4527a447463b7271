#pragma once
// A stack of open element names: the parser's open elements, and the elements
// left open by element writing in write-file mode.
#include <cstdint>
#include <memory>
#include <string>

struct XmlTokenCursor;

struct XmlNodeStackEntry {
  XmlNodeStackEntry() { Reset(0, 1); }
  void Reset(int link, int level);
  void SetName(const char16_t* name, int length) { this->name.assign(name, static_cast<size_t>(length)); }

  std::u16string name;
  int useCount = 1;
  int level = 1;
  int owner = 0;
  int link = 0;        // entry that was the top when this one was opened
  int childLink = 0;   // entry opened over this one
  int bucket = -1;     // hash bucket holding the entry, -1 for none
  int bucketNext = 0;
  int bucketPrev = 0;
};

class XmlNodeStack {
 public:
  static constexpr int kBuckets = 23;

  XmlNodeStack();
  XmlNodeStack(const XmlNodeStack&) = delete;
  XmlNodeStack& operator=(const XmlNodeStack&) = delete;

  void Resize(unsigned capacity);
  // The parser's push: the name becomes the new top.
  void Push(const char16_t* name, int length);
  // Write-file mode: a new entry after the last handed out becomes the top.
  void PushNew(const char16_t* name, int length);
  // Entry index heads the chain of bucket; it must be on no chain.
  void LinkBucket(int bucket, int index);
  void UnlinkBucket(XmlNodeStackEntry& entry);
  // Write-file mode: makes the cursor's token the open element on top.
  void Open(XmlTokenCursor& cursor);

  XmlNodeStackEntry& Entry(int i) { return entries[static_cast<size_t>(i)]; }
  const XmlNodeStackEntry& Entry(int i) const { return entries[static_cast<size_t>(i)]; }

  int top = 0;
  int base = 0;
  std::unique_ptr<XmlNodeStackEntry[]> entries;
  int used = 0;
  int capacity = 0;
  int buckets[kBuckets] = {};
};

// Sum of the units (ASCII capitals counting 32 more with ignoreCase) modulo 23.
int HashNodeName(const char16_t* name, int length, bool ignoreCase);
