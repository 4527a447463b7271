#include "xml/XmlOpenElements.h"

namespace {

constexpr std::uint64_t kHashBase = 0x100000001B3ull;

bool EndsMatchablePrefix(char16_t c) { return c == u'=' || c == u'[' || c == u']'; }

std::uint64_t Step(std::uint64_t h, char16_t c, bool ignoreCase) {
  if (ignoreCase && c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  return (h ^ c) * kHashBase;
}

std::uint64_t Finish(std::uint64_t h, int length) {
  return (h ^ static_cast<std::uint64_t>(length)) * 0x9E3779B97F4A7C15ull;
}

}  // namespace

// An end tag of length n matches an entry when it equals the entry's first n
// characters and the entry continues with its end, '=', '[' or ']' (names
// hold no white space or '/'). Every such prefix of a name is one key.
template <typename Visit>
void XmlOpenElements::ForEachKey(const char16_t* name, int length, Visit visit) const {
  std::uint64_t h = 0xCBF29CE484222325ull;
  for (int i = 0; i < length; ++i) {
    if (i > 0 && EndsMatchablePrefix(name[i])) visit(Finish(h, i));
    h = Step(h, name[i], ignoreCase_);
  }
  visit(Finish(h, length));
}

std::uint64_t XmlOpenElements::KeyOf(const char16_t* name, int length) const {
  std::uint64_t h = 0xCBF29CE484222325ull;
  for (int i = 0; i < length; ++i) h = Step(h, name[i], ignoreCase_);
  return Finish(h, length);
}

void XmlOpenElements::Push(int element, const char16_t* name, int length) {
  names_.Push(name, length);
  elements_.push_back(element);
}

void XmlOpenElements::IndexUpToTop() {
  while (indexedDepth_ < Depth()) {
    const int depth = ++indexedDepth_;
    const std::u16string& name = names_.Entry(depth).name;
    ForEachKey(name.data(), static_cast<int>(name.size()),
               [&](std::uint64_t key) { depthsByKey_[key].push_back(depth); });
  }
}

void XmlOpenElements::Pop() {
  if (indexedDepth_ == Depth()) {
    const std::u16string& name = TopName();
    ForEachKey(name.data(), static_cast<int>(name.size()), [&](std::uint64_t key) {
      auto it = depthsByKey_.find(key);
      if (it == depthsByKey_.end()) return;
      it->second.pop_back();
      if (it->second.empty()) depthsByKey_.erase(it);
    });
    --indexedDepth_;
  }
  elements_.pop_back();
  --names_.top;
}

int XmlOpenElements::FindMatch(const XmlTokenCursor& cursor) {
  const int length = cursor.TokenLength();
  if (length <= 0) return 0;
  if (!elements_.empty() && cursor.TokenEquals(TopName().c_str())) return Depth();
  IndexUpToTop();
  auto it = depthsByKey_.find(KeyOf(cursor.text + cursor.tokenStart, length));
  if (it == depthsByKey_.end()) return 0;
  const std::vector<int>& depths = it->second;
  for (auto d = depths.rbegin(); d != depths.rend(); ++d) {
    if (cursor.TokenEquals(names_.Entry(*d).name.c_str())) return *d;
  }
  return 0;
}
