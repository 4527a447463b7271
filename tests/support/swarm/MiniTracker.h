#pragma once
// A tiny HTTP BitTorrent tracker on 127.0.0.1 for tests and benchmarks. It
// answers every announce with the peers it was told to list (compact form),
// not with the peers that announced, so a test decides exactly whom the
// downloader meets.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class MiniTracker {
 public:
  // Listens on 127.0.0.1 on a free port. Throws std::runtime_error when it
  // cannot.
  MiniTracker();
  ~MiniTracker();
  MiniTracker(const MiniTracker&) = delete;
  MiniTracker& operator=(const MiniTracker&) = delete;

  // "http://127.0.0.1:<port>/announce"
  std::string AnnounceUrl() const;
  // The 127.0.0.1 ports listed to every announce from now on.
  void SetPeerPorts(std::vector<uint16_t> ports);
  int AnnounceCount() const { return announces_; }
  // The distinct ports that announces gave ("port="), in the order first
  // seen: where each announcing peer says it listens.
  std::vector<uint16_t> AnnouncedPorts() const;

 private:
  void Serve();
  void Answer(int client);

  int listener_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> announces_{0};
  mutable std::mutex mutex_;
  std::vector<uint16_t> peerPorts_;
  std::vector<uint16_t> announcedPorts_;
  std::thread thread_;
};
