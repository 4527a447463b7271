#include "xml/XmlOpenNameTree.h"

#include <algorithm>

namespace {

char16_t FoldAscii(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

// The units after which an end tag's name may stop short of an open name.
bool IsSplitUnit(char16_t c) { return c == u'=' || c == u'[' || c == u']'; }

bool HoldsSplitUnit(const char16_t* units, int length) {
  return std::any_of(units, units + length, IsSplitUnit);
}

}  // namespace

XmlOpenNameTree::XmlOpenNameTree(bool ignoreCase) : ignoreCase_(ignoreCase), children_(ChildKey{&nodes_}) {
  nodes_.push_back(Node{0, 0, -1, 0, 0, 0, false});
}

void XmlOpenNameTree::Clear() {
  std::vector<Node>(1, nodes_.front()).swap(nodes_);
  std::vector<int>().swap(endNodes_);
  std::vector<RunEnd>().swap(runs_);
  std::vector<Undo>().swap(undo_);
  children_ = XmlChildTable<ChildKey>(ChildKey{&nodes_});
}

// The unit as the tree keys it; folding ends after the first unit above U+007F.
char16_t XmlOpenNameTree::Key(char16_t unit, bool& folding) const {
  const char16_t key = folding ? FoldAscii(unit) : unit;
  if (unit > 0x7F) folding = false;
  return key;
}

bool XmlOpenNameTree::SameUnit(char16_t a, char16_t b, bool& folding) const {
  if (a == b) {
    if (a > 0x7F) folding = false;
    return true;
  }
  return folding && FoldAscii(a) == FoldAscii(b);
}

// How many units the label and the name share; their first units are known
// to match (the edge was found by it).
int XmlOpenNameTree::CommonLength(const char16_t* label, int labelLength, const char16_t* name, int nameLength,
                                  bool& folding) const {
  const int limit = std::min(labelLength, nameLength);
  int k = 1;
  while (k < limit && SameUnit(label[k], name[k], folding)) ++k;
  return k;
}

int XmlOpenNameTree::NewNode(int labelStart, int labelLength, int parent, char16_t unit, bool mayHoldSplit) {
  nodes_.push_back(Node{labelStart, labelLength, parent, 0, 0, unit, mayHoldSplit});
  return static_cast<int>(nodes_.size()) - 1;
}

// Puts a node between parent and child, after the first `at` units of the
// child's label; returns it. Both halves keep the child's mayHoldSplit: a
// split never scans a label again.
int XmlOpenNameTree::SplitEdge(int parent, char16_t unit, int child, int at, char16_t unitBelow) {
  const Node old = nodes_[static_cast<size_t>(child)];
  const int middle = NewNode(old.labelStart, at, parent, unit, old.mayHoldSplit);
  children_.Replace(EdgeKey(parent, unit), middle);
  nodes_[static_cast<size_t>(middle)].deepest = old.deepest;
  Node& c = nodes_[static_cast<size_t>(child)];
  c.labelStart += at;
  c.labelLength -= at;
  c.parent = middle;
  c.unit = unitBelow;
  children_.Insert(child);
  undo_.push_back({Depth() + 1, middle, kSplit | unitBelow});
  return middle;
}

// Along a path the deepest entries never grow downwards. Before entry d
// comes, the nodes of its path that keep a deepest entry hold runs of equal
// values; the lowest node of each run is recorded with the value. The top run
// may hold d - 1 (the deepest entry of all, whose path the top of d's path
// shares); when it is the only run, which is so for a name repeated, nothing
// is recorded.
void XmlOpenNameTree::Add(const char16_t* text, int start, int length) {
  const int d = Depth() + 1;
  const size_t runStart = runs_.size();
  const int oldNodes = static_cast<int>(nodes_.size());  // nodes made from here on go when d goes
  const char16_t* name = text + start;
  bool folding = ignoreCase_;
  int node = 0;
  int i = 0;
  RunEnd run{d, -1, d - 1};  // the lowest node of the run seen last, and its old value
  auto passNode = [&](int next, int old) {
    if (run.node >= 0 && old != run.deepest) runs_.push_back(run);
    run = RunEnd{d, next, old};
  };
  while (i < length) {
    const char16_t unit = Key(name[i], folding);
    const int child = Child(node, unit);
    if (child < 0) {
      const int leaf = NewNode(start + i, length - i, node, unit, HoldsSplitUnit(name + i, length - i));
      children_.Insert(leaf);
      undo_.push_back({d, leaf, kLeaf});
      nodes_[static_cast<size_t>(leaf)].deepest = d;
      node = leaf;
      break;
    }
    const Node& c = nodes_[static_cast<size_t>(child)];
    const char16_t* label = text + c.labelStart;
    const int k = CommonLength(label, c.labelLength, name + i, length - i, folding);
    if (k < c.labelLength) {
      bool foldingBelow = folding;
      node = SplitEdge(node, unit, child, k, Key(label[k], foldingBelow));
    } else {
      node = child;
      if (c.mayHoldSplit) passNode(node, c.deepest);
    }
    nodes_[static_cast<size_t>(node)].deepest = d;
    i += k;
  }
  passNode(-1, -1);
  if (runs_.size() == runStart + 1 && runs_.back().deepest == d - 1) runs_.pop_back();
  Node& end = nodes_[static_cast<size_t>(node)];
  if (node < oldNodes && end.deepestEnd != d - 1) {
    undo_.push_back({d, node, kDeepestEnd | static_cast<std::uint32_t>(end.deepestEnd)});
  }
  end.deepestEnd = d;
  endNodes_.push_back(node);
}

void XmlOpenNameTree::RemoveTop() {
  const int d = Depth();
  const int endNode = endNodes_.back();
  endNodes_.pop_back();
  // Up from the end: each recorded node is the lowest of a run whose value
  // holds up to the next record (the nodes made for d, below the first
  // record, are about to go). Without records the whole path held d - 1.
  int old = d - 1;
  for (int node = endNode; node > 0; node = nodes_[static_cast<size_t>(node)].parent) {
    Node& n = nodes_[static_cast<size_t>(node)];
    if (!n.mayHoldSplit) continue;
    if (!runs_.empty() && runs_.back().entry == d && runs_.back().node == node) {
      old = runs_.back().deepest;
      runs_.pop_back();
    }
    n.deepest = old;
  }
  nodes_[static_cast<size_t>(endNode)].deepestEnd = d - 1;
  for (; !undo_.empty() && undo_.back().entry == d; undo_.pop_back()) Apply(undo_.back());
}

void XmlOpenNameTree::Apply(const Undo& undo) {
  const std::uint32_t kind = undo.word & (3u << 30);
  const std::uint32_t value = undo.word & ~(3u << 30);
  if (kind == kDeepestEnd) {
    nodes_[static_cast<size_t>(undo.node)].deepestEnd = static_cast<int>(value);
  } else if (kind == kLeaf) {  // the leaf is the last node made
    const Node& leaf = nodes_[static_cast<size_t>(undo.node)];
    children_.Erase(EdgeKey(leaf.parent, leaf.unit));
    nodes_.pop_back();
  } else {  // kSplit: the node made by the split is the last node
    const Node middle = nodes_[static_cast<size_t>(undo.node)];
    const char16_t unitBelow = static_cast<char16_t>(value);
    const int child = Child(undo.node, unitBelow);
    children_.Erase(EdgeKey(undo.node, unitBelow));
    Node& c = nodes_[static_cast<size_t>(child)];
    c.labelStart = middle.labelStart;
    c.labelLength += middle.labelLength;
    c.parent = middle.parent;
    c.unit = middle.unit;
    children_.Replace(EdgeKey(middle.parent, middle.unit), child);
    nodes_.pop_back();
  }
}

int XmlOpenNameTree::DeepestMatch(const char16_t* text, const char16_t* name, int length) const {
  bool folding = ignoreCase_;
  int node = 0;
  int i = 0;
  while (i < length) {
    const int child = Child(node, Key(name[i], folding));
    if (child < 0) return 0;
    const Node& c = nodes_[static_cast<size_t>(child)];
    const char16_t* label = text + c.labelStart;
    const int k = CommonLength(label, c.labelLength, name + i, length - i, folding);
    if (k < std::min(c.labelLength, length - i)) return 0;
    // The end tag's name ends inside the label: every name below goes on alike.
    if (k < c.labelLength) return IsSplitUnit(label[k]) ? c.deepest : 0;
    node = child;
    i += k;
  }
  int deepest = nodes_[static_cast<size_t>(node)].deepestEnd;
  for (char16_t unit : {u'=', u'[', u']'}) {
    const int child = Child(node, unit);
    if (child >= 0) deepest = std::max(deepest, nodes_[static_cast<size_t>(child)].deepest);
  }
  return deepest;
}
