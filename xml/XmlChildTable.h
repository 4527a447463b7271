#pragma once
// A hash set of child nodes keyed by (parent, unit), for the radix tree of
// open names. A slot holds only the child's index; the key is read from the
// child itself through KeyOf (int child -> std::uint64_t, never 0), so a slot
// costs 4 bytes. Open addressing with linear probing and deletion by backward
// shift, at most five eighths of the slots used. A child's key must not
// change while it is in the table, except through Replace. One thread.
// Errors: only std::bad_alloc.
#include <cstddef>
#include <cstdint>
#include <vector>

template <typename KeyOf>
class XmlChildTable {
 public:
  explicit XmlChildTable(KeyOf keyOf) : keyOf_(keyOf) {}

  // The child with this key; -1 when there is none.
  int Find(std::uint64_t key) const {
    if (used_ == 0) return -1;
    return slots_[SlotOf(key)];
  }
  // Adds a child whose key is not in the table yet.
  void Insert(int child) {
    if ((used_ + 1) * 8 > slots_.size() * 5) Grow();
    slots_[SlotOf(keyOf_(child))] = child;
    ++used_;
  }
  // The slot of key takes child, whose key is key.
  void Replace(std::uint64_t key, int child) { slots_[SlotOf(key)] = child; }
  // Removes the child with this key, which must be in the table.
  void Erase(std::uint64_t key) {
    std::size_t hole = SlotOf(key);
    slots_[hole] = -1;
    --used_;
    // Later children of the run move into the hole when it lies on their probe path.
    for (std::size_t slot = Next(hole); slots_[slot] >= 0; slot = Next(slot)) {
      const std::size_t home = Home(keyOf_(slots_[slot]));
      if (((slot - home) & Mask()) < ((slot - hole) & Mask())) continue;
      slots_[hole] = slots_[slot];
      slots_[slot] = -1;
      hole = slot;
    }
  }

 private:
  std::size_t Home(std::uint64_t key) const {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
  }
  std::size_t Mask() const { return slots_.size() - 1; }
  std::size_t Next(std::size_t slot) const { return (slot + 1) & Mask(); }
  // The slot holding key, or the empty slot where it would go.
  std::size_t SlotOf(std::uint64_t key) const {
    std::size_t slot = Home(key);
    while (slots_[slot] >= 0 && keyOf_(slots_[slot]) != key) slot = Next(slot);
    return slot;
  }
  void Grow() {
    std::vector<int> old = std::move(slots_);
    const std::size_t size = old.empty() ? 16 : old.size() * 2;
    slots_.assign(size, -1);
    shift_ = 64 - __builtin_ctzll(size);
    for (int child : old) {
      if (child >= 0) slots_[SlotOf(keyOf_(child))] = child;
    }
  }

  KeyOf keyOf_;
  std::vector<int> slots_;  // child indexes, -1 for an empty slot
  std::size_t used_ = 0;
  int shift_ = 64;
};
