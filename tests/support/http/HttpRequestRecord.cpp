/*
 * Looks up a recorded header by name, comparing lengths first so strncasecmp matches whole names,
 * not prefixes.
 */
#include "tests/support/http/HttpRequestRecord.h"

#include <strings.h>

namespace testsupport {

std::optional<std::string> HttpRequestRecord::Header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (key.size() == name.size() && ::strncasecmp(key.data(), name.data(), name.size()) == 0) return value;
  }
  return std::nullopt;
}

}  // namespace testsupport
