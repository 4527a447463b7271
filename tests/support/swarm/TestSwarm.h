#pragma once
// A local swarm for tests and benchmarks: a generated payload, its metainfo
// file naming a MiniTracker on 127.0.0.1, and a seeding libtorrent session
// on 127.0.0.1. Run it inside a private network namespace.
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <libtorrent/fwd.hpp>

#include "MiniTracker.h"


struct SwarmOptions {
  std::string name = "game-setup.bin";  // the torrent's name (a single file)
  int64_t payloadBytes = 4 << 20;
  int pieceBytes = 0;                   // 0: the library picks
  bool tcpOnly = false;                 // the seeder speaks TCP only (no uTP)
  int uploadLimit = 0;                  // seeder's limit for this torrent, bytes/s, 0: none
  uint64_t seed = 1;                    // of the payload's pseudo-random bytes
  std::string torrentFileName;          // of the metainfo file; empty: name + ".torrent"
};

class TestSwarm {
 public:
  // Writes the payload under dir/seed, the metainfo file as dir/<name>.torrent
  // (or dir/<torrentFileName>),
  // and starts the tracker and the seeder. Throws std::runtime_error.
  TestSwarm(const std::filesystem::path& dir, SwarmOptions options = {});
  ~TestSwarm();

  const std::filesystem::path& TorrentPath() const { return torrentPath_; }
  const std::filesystem::path& PayloadPath() const { return payloadPath_; }
  const SwarmOptions& Options() const { return options_; }
  MiniTracker& Tracker() { return tracker_; }
  uint16_t SeederPort() const;
  // The ports that peers other than the seeder gave in their announces, in
  // the order first seen: where a downloader says it listens.
  std::vector<uint16_t> DownloaderPorts() const;
  // Stops seeding and removes the seeder from the tracker's list.
  void StopSeeder();
  // Sets the seeder's upload limit for the torrent, bytes per second (0: none).
  void SetUploadLimit(int bytesPerSecond);
  // Adds 127.0.0.1:port to the seeder's peers; it dials it within a second
  // or two (a downloader that just continued would otherwise wait out its
  // reconnect delay before dialling the seeder again). Nothing once the
  // seeder is stopped.
  void ConnectToPeer(uint16_t port);
  // Total payload bytes the seeder has sent so far.
  int64_t BytesUploaded() const;
  // What the seeder saw of its peers, for a test's failure message: how
  // often each kind of event happened (connections made and accepted, by
  // socket type, and how they ended) and the first and latest events with
  // their times since the swarm started.
  std::string PeerEvents() const;

 private:
  void ReadAlerts(std::stop_token stop);
  void Record(const std::string& kind, const std::string& detail);
  void StopAlertReader();

  SwarmOptions options_;
  std::filesystem::path torrentPath_;
  std::filesystem::path payloadPath_;
  MiniTracker tracker_;
  uint16_t seederPort_ = 0;
  std::unique_ptr<lt::session> seeder_;

  const std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
  mutable std::mutex eventsMutex_;
  std::map<std::string, int> eventCounts_;  // by kind
  std::vector<std::string> firstEvents_;    // the first few, then
  std::deque<std::string> latestEvents_;    // the latest few
  int64_t eventsBetween_ = 0;               // events in neither list
  std::jthread alertReader_;                // takes the seeder's notifications while it runs
};

// Writes size pseudo-random bytes (a function of seed) to path.
void WritePayload(const std::filesystem::path& path, int64_t size, uint64_t seed);

// True when both files hold the same bytes.
bool SameFileContents(const std::filesystem::path& a, const std::filesystem::path& b);
