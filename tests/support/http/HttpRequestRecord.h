#pragma once
// One request as the test HTTP server received it.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testsupport {

struct HttpRequestRecord {
  std::string method;
  std::string target;   // as sent: "/path" directly, "http://host/path" through the proxy
  std::string version;  // "HTTP/1.1"
  std::string host;     // lower case, without port: from the absolute URL, else the Host header
  std::string path;     // path and query
  bool viaProxy = false;  // the target was an absolute URL
  std::vector<std::pair<std::string, std::string>> headers;  // in order, as sent

  // The first header of that name (case-insensitive), or nullopt.
  std::optional<std::string> Header(std::string_view name) const;
};

}  // namespace testsupport
