#pragma once
// The game's two servers and its swarm on 127.0.0.1, for the demo, the
// application's end-to-end tests and the benchmark: a generated game (one
// file) seeded by a local libtorrent session with its own tracker, and one
// HTTP server that is the forward proxy for the program's fixed hosts. Through
// it the game-list host answers with a game list naming the game's metainfo
// file, the metainfo file itself, and the advertisement host with a list of
// one advertisement. Point the program's http_proxy at ProxyUrl(). Run it
// inside a private network namespace. Thread-safe as its parts are.
#include <filesystem>
#include <string>
#include <string_view>

#include "TestSwarm.h"
#include "tests/support/http/TestHttpServer.h"

class DemoGameServers {
 public:
  // The title the program looks for in the game list.
  static constexpr std::string_view kGameTitle = "Drowmere";
  // Path of the metainfo file on the game-list host.
  static constexpr std::string_view kMetainfoPath = "/download/Drowmere-demo.torrent";

  // Writes the game under dir (see TestSwarm), starts the seeder, the tracker
  // and the HTTP server, and serves the three lists. Throws
  // std::runtime_error when a part cannot start.
  DemoGameServers(const std::filesystem::path& dir, SwarmOptions options);

  // The value for the program's http_proxy.
  std::string ProxyUrl() const { return http_.ProxyUrl(); }
  // The metainfo file's URL as the game list names it.
  static std::string MetainfoUrl();
  // A game list whose one matching entry names metainfoUrl.
  static std::string GameListXml(std::string_view metainfoUrl);

  TestSwarm& Swarm() { return swarm_; }
  testsupport::TestHttpServer& Http() { return http_; }

 private:
  TestSwarm swarm_;
  testsupport::TestHttpServer http_;
};
