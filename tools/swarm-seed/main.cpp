// Seeds a generated payload on 127.0.0.1 with its own tracker, for the demo
// and the benchmark. Writes the metainfo file, prints "ready <seeder port>"
// and seeds until its standard input closes or it is signalled.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <iostream>

#include "TestSwarm.h"

int main(int argc, char** argv) {
  SwarmOptions options;
  std::filesystem::path dir;
  bool untilSignal = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    // An option that needs a value is accepted only when a value follows; otherwise it falls
    // through to the usage text. The shifts convert the units: --mib 5 gives 5242880 bytes and
    // --piece-kib 256 gives 262144 bytes. atoll and atoi give 0 for text that is not a number.
    if (arg == "--dir" && hasValue) dir = argv[++i];
    else if (arg == "--mib" && hasValue) options.payloadBytes = std::atoll(argv[++i]) << 20;
    else if (arg == "--name" && hasValue) options.name = argv[++i];
    else if (arg == "--piece-kib" && hasValue) options.pieceBytes = std::atoi(argv[++i]) << 10;
    else if (arg == "--tcp-only") options.tcpOnly = true;
    else if (arg == "--until-signal") untilSignal = true;
    else {
      std::fprintf(stderr,
                   "usage: %s --dir DIR [--mib N] [--name NAME] [--piece-kib N] [--tcp-only] [--until-signal]\n"
                   "Writes DIR/seed/NAME and DIR/NAME.torrent, then seeds them on 127.0.0.1.\n"
                   "Without --until-signal it seeds until standard input closes; a line \"connect PORT\"\n"
                   "there makes it dial a client on 127.0.0.1:PORT (for clients that will not dial a\n"
                   "loopback address themselves).\n",
                   argv[0]);
      return 2;
    }
  }
  // The comma expression prints the message and then returns 2.
  if (dir.empty()) return std::fprintf(stderr, "--dir is required\n"), 2;
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  // Blocks SIGINT and SIGTERM before the swarm starts. Any thread started afterwards inherits the
  // mask, and the signals stay pending until sigwait takes them instead of ending the process.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  try {
    TestSwarm swarm(dir, options);
    std::printf("ready %u %s\n", unsigned(swarm.SeederPort()), swarm.TorrentPath().c_str());
    // Flushes so that a reader on a pipe sees the ready line at once rather than when the buffer
    // fills.
    std::fflush(stdout);
    if (untilSignal) {
      int received = 0;
      sigwait(&signals, &received);
    } else {
      std::string line;
      while (std::getline(std::cin, line)) {
        unsigned port = 0;
        // Lines that are not "connect N" with N in 1..65535 are ignored. The loop ends when
        // standard input reaches end of file.
        if (std::sscanf(line.c_str(), "connect %u", &port) == 1 && port > 0 && port < 65536)
          swarm.ConnectToPeer(static_cast<uint16_t>(port));
      }
    }
  } catch (const std::exception& e) {
    // A failure while setting up or seeding ends the tool with exit code 1.
    std::fprintf(stderr, "swarm-seed: %s\n", e.what());
    return 1;
  }
  return 0;
}
