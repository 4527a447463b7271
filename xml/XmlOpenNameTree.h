#pragma once
// A radix tree of the names of open elements, for finding the element an end
// tag closes. Entries are added in stack order (depth 1, 2, ...) and removed
// last first. A node stands for a prefix at which a name ends or two names
// part; its edge label is a run of a name's units, read in place in the text.
// The deepest entry that an end tag's name T closes (its name equals T, or
// goes on after T with '=', '[' or ']') is read off where T leads: the
// deepest entry ending there, and the deepest entry below each edge that
// goes on with '=', '[' or ']'. Only nodes whose labels may hold those three
// keep the deepest entry below them, so names without them cost no upkeep.
//
// Size: 4 bytes per entry, at most two nodes and two edges per entry (about
// 30 bytes each), and 12-byte undo records: at most three per entry (none for
// a name repeated), plus, for a name with '=', '[' or ']' that leaves the path
// of the entry before it, one for each run of its path's nodes that held one
// deepest entry.
// Time: adding, removing and a lookup each cost the name's length.
//
// With ignoreCase, ASCII letters compare without case up to the first unit
// above U+007F and exactly after it, as CompareNames does. One thread.
// Errors: only std::bad_alloc.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "xml/XmlChildTable.h"

class XmlOpenNameTree {
 public:
  explicit XmlOpenNameTree(bool ignoreCase);
  XmlOpenNameTree(const XmlOpenNameTree&) = delete;
  XmlOpenNameTree& operator=(const XmlOpenNameTree&) = delete;

  // Entries held: 1 to Depth().
  int Depth() const { return static_cast<int>(endNodes_.size()); }
  // Adds entry Depth() + 1, whose name is the length units at text + start.
  void Add(const char16_t* text, int start, int length);
  // Removes the entry at Depth().
  void RemoveTop();
  // Removes every entry at once and gives the memory back.
  void Clear();
  // The deepest entry closed by the end tag name of length units (length > 0),
  // 0 when none. text is the text the entries' names lie in (it may have moved).
  int DeepestMatch(const char16_t* text, const char16_t* name, int length) const;

 private:
  struct Node {
    int labelStart;   // the edge from the parent: units text[labelStart, labelStart + labelLength)
    int labelLength;
    int parent;
    int deepest;      // with mayHoldSplit: deepest entry whose name passes through or ends here
    int deepestEnd;   // deepest entry whose name ends here; 0 for none
    char16_t unit;    // the label's first unit as keyed (case folded while folding holds)
    bool mayHoldSplit;  // the label may hold '=', '[' or ']' (true when in doubt)
  };
  static std::uint64_t EdgeKey(int parent, char16_t unit) {
    return (static_cast<std::uint64_t>(parent) + 1) << 16 | unit;  // never 0
  }
  struct ChildKey {
    const std::vector<Node>* nodes;
    std::uint64_t operator()(int child) const {
      const Node& n = (*nodes)[static_cast<std::size_t>(child)];
      return EdgeKey(n.parent, n.unit);
    }
  };
  // What removing an entry undoes besides the deepest entries of its path:
  // kind in the top two bits of `word`, a value in the rest.
  enum UndoKind : std::uint32_t { kDeepestEnd = 0, kLeaf = 1u << 30, kSplit = 2u << 30 };
  struct Undo {
    int entry;           // the entry whose removal undoes it
    int node;            // kDeepestEnd: the end node; kLeaf: the leaf; kSplit: the node made by the split
    std::uint32_t word;  // kDeepestEnd: the old value; kSplit: the unit of the edge below it
  };
  // The lowest node of a run of the path whose nodes all had `deepest` old.
  struct RunEnd {
    int entry;
    int node;
    int deepest;
  };

  char16_t Key(char16_t unit, bool& folding) const;
  bool SameUnit(char16_t a, char16_t b, bool& folding) const;
  int CommonLength(const char16_t* label, int labelLength, const char16_t* name, int nameLength, bool& folding) const;
  int Child(int node, char16_t unit) const { return children_.Find(EdgeKey(node, unit)); }
  int NewNode(int labelStart, int labelLength, int parent, char16_t unit, bool mayHoldSplit);
  int SplitEdge(int parent, char16_t unit, int child, int at, char16_t unitBelow);
  void Apply(const Undo& undo);

  bool ignoreCase_;
  std::vector<Node> nodes_;  // node 0 is the root, the empty prefix
  std::vector<int> endNodes_;  // of each entry: where its name ends
  std::vector<RunEnd> runs_;   // in entry order; each entry's top down
  std::vector<Undo> undo_;     // in entry order
  XmlChildTable<ChildKey> children_;
};
