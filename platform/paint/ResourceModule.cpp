/*
 * Finds compiled-in resources by scanning the entry table in order. It matches the identifier
 * exactly and the type name with only ASCII letters folded, so the first matching entry wins.
 */
#include "platform/paint/ResourceModule.h"

#include <algorithm>

namespace platform::paint {

namespace {

char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; }

bool SameType(std::u16string_view a, std::u16string_view b) {
  return std::ranges::equal(a, b, [](char16_t x, char16_t y) { return AsciiLower(x) == AsciiLower(y); });
}

}  // namespace

std::optional<std::span<const std::uint8_t>> ResourceModule::Find(unsigned id, std::u16string_view type) const {
  for (const ResourceEntry& entry : entries_) {
    if (entry.id == id && SameType(entry.type, type)) return entry.bytes;
  }
  return std::nullopt;
}

}  // namespace platform::paint
