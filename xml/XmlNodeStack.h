#pragma once
// The elements left open by element writing in write-file mode: a stack of
// names with links between the entries and 23 name-hash chains, so that an
// element opened again under a name already on the stack is found without a
// scan. Entries are small plain records; their names live in one pool owned
// by the stack, so growing the stack moves the records once and sets up none
// of the new ones until they are handed out. One thread. Errors: only
// std::bad_alloc.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct XmlTokenCursor;

struct XmlNodeStackEntry {
  // useCount 1, the given link and level, no child link, on no chain.
  void Reset(int link, int level);

  int nameStart;   // the name: nameLength units at nameStart in the stack's pool
  int nameLength;
  int useCount;
  int level;
  int owner;       // the stack's base when PushNew made the entry
  int link;        // entry that was the top when this one was opened
  int childLink;   // entry opened over this one
  int bucket;      // hash bucket holding the entry, -1 for none
  int bucketNext;
  int bucketPrev;
};

class XmlNodeStack {
 public:
  static constexpr int kBuckets = 23;

  XmlNodeStack();
  XmlNodeStack(const XmlNodeStack&) = delete;
  XmlNodeStack& operator=(const XmlNodeStack&) = delete;

  // Room for capacity entries; the entries handed out so far are kept.
  void Resize(unsigned capacity);
  // A new entry after the last handed out becomes the top, named name and
  // owned by base; its other fields are those of a fresh entry.
  void PushNew(const char16_t* name, int length);
  // Entry index heads the chain of bucket; it must be on no chain.
  void LinkBucket(int bucket, int index);
  void UnlinkBucket(XmlNodeStackEntry& entry);
  // Makes the cursor's token the open element on top: the top again, an
  // entry of the same name reopened from its chain, a new entry, or at level
  // 256 the top renamed.
  void Open(XmlTokenCursor& cursor);

  XmlNodeStackEntry& Entry(int i) { return entries_[static_cast<size_t>(i)]; }
  const XmlNodeStackEntry& Entry(int i) const { return entries_[static_cast<size_t>(i)]; }
  // The entry's name, followed in the pool by a NUL.
  std::u16string_view Name(int i) const;

  int top = 0;
  int base = 0;
  int used = 0;
  int capacity = 0;
  int buckets[kBuckets] = {};

 private:
  void SetName(int i, const char16_t* name, int length);
  const char16_t* NameData(int i) const { return names_.data() + Entry(i).nameStart; }

  std::unique_ptr<XmlNodeStackEntry[]> entries_;
  int ready_ = 0;         // entries below this index have been set up
  std::u16string names_;  // every name, each followed by a NUL
};

// Sum of the units (ASCII capitals counting 32 more with ignoreCase) modulo 23.
int HashNodeName(const char16_t* name, int length, bool ignoreCase);
