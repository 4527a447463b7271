#pragma once
// A table of resources compiled into the program: bytes addressed by an
// integer identifier and a type name ("PNG"). No Qt.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace platform::paint {

struct ResourceEntry {
  unsigned id = 0;
  std::u16string_view type;
  std::span<const std::uint8_t> bytes;
};

class ResourceModule {
 public:
  explicit ResourceModule(std::span<const ResourceEntry> entries) : entries_(entries) {}
  // The bytes of the resource with that identifier and type (type compared
  // without regard to ASCII case), or nullopt when the module has none. A
  // resource may have 0 bytes.
  std::optional<std::span<const std::uint8_t>> Find(unsigned id, std::u16string_view type) const;
  std::span<const ResourceEntry> Entries() const { return entries_; }

 private:
  std::span<const ResourceEntry> entries_;
};

}  // namespace platform::paint
