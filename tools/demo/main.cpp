// The demo's servers: the game's swarm (seeder and tracker) and the HTTP
// proxy that stands in for the program's game-list and advertisement hosts,
// all on 127.0.0.1. Prints "ready <proxy URL> <seeded file>" and serves
// until its standard input closes or it is signalled.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "DemoGameServers.h"

int main(int argc, char** argv) {
  SwarmOptions options;
  options.name = "Drowmere-Setup.bin";
  options.payloadBytes = int64_t{64} << 20;
  std::filesystem::path dir;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--dir" && hasValue) dir = argv[++i];
    else if (arg == "--mib" && hasValue) options.payloadBytes = std::atoll(argv[++i]) << 20;
    else if (arg == "--name" && hasValue) options.name = argv[++i];
    else if (arg == "--upload-kib" && hasValue) options.uploadLimit = std::atoi(argv[++i]) << 10;
    else if (arg == "--tcp-only") options.tcpOnly = true;
    else {
      std::fprintf(stderr,
                   "usage: %s --dir DIR [--mib N] [--name NAME] [--upload-kib N] [--tcp-only]\n"
                   "Seeds a generated game DIR/seed/NAME on 127.0.0.1 and serves the game list,\n"
                   "its metainfo file and the advertisement list through a local HTTP proxy,\n"
                   "until standard input closes.\n",
                   argv[0]);
      return 2;
    }
  }
  if (dir.empty()) return std::fprintf(stderr, "--dir is required\n"), 2;
  try {
    DemoGameServers servers(dir, options);
    std::printf("ready %s %s\n", servers.ProxyUrl().c_str(), servers.Swarm().PayloadPath().c_str());
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "demo-servers: %s\n", e.what());
    return 1;
  }
  return 0;
}
