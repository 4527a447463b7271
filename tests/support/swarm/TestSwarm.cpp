/*
 * Builds a one-file swarm on loopback: it writes a pseudo-random payload, makes a v1 torrent that
 * names the MiniTracker, and starts a libtorrent session seeding it. Only once the seeder listens
 * and seeds does its port go on the tracker's list. A jthread then drains the session's alerts
 * into a bounded event log (counts per kind, the first 10, the latest 30), which PeerEvents reads
 * under the same mutex. StopSeeder empties the tracker's list and joins the alert reader before it
 * destroys the session the reader waits on. The free functions write and compare payload files.
 */
#include "TestSwarm.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include <libtorrent/alert_types.hpp>
#include <libtorrent/create_torrent.hpp>
#include <libtorrent/session.hpp>
#include <libtorrent/torrent_handle.hpp>
#include <libtorrent/torrent_info.hpp>
#include <libtorrent/torrent_status.hpp>
#include <libtorrent/address.hpp>

namespace fs = std::filesystem;

void WritePayload(const fs::path& path, int64_t size, uint64_t seed) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // 65536 words, 512 KiB per block; the block is refilled each round, so the byte stream continues
  // across blocks.
  std::vector<uint64_t> block(1 << 16);
  // The state depends only on seed, so the same seed always writes the same bytes.
  uint64_t state = seed * 0x9E3779B97F4A7C15ull + 1;
  while (size > 0) {
    for (auto& word : block) {  // splitmix64
      uint64_t z = (state += 0x9E3779B97F4A7C15ull);
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      word = z ^ (z >> 31);
    }
    // The last block is cut to what is still wanted; for example, size 600000 writes 524288 bytes,
    // then 75712. A size of 0 or less writes nothing but still leaves an empty, truncated file.
    const auto n = std::min<int64_t>(size, int64_t(block.size() * sizeof(uint64_t)));
    out.write(reinterpret_cast<const char*>(block.data()), n);
    size -= n;
  }
  // Checked once at the end: a failed write leaves the stream's error state set.
  if (!out) throw std::runtime_error("cannot write payload " + path.string());
}

bool SameFileContents(const fs::path& a, const fs::path& b) {
  std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
  // A file that cannot be opened makes the answer false, even when both are missing.
  if (!fa || !fb) return false;
  std::vector<char> ba(1 << 20), bb(1 << 20);
  while (true) {
    fa.read(ba.data(), ba.size());
    fb.read(bb.data(), bb.size());
    // Different read counts in the same round mean the sizes differ.
    if (fa.gcount() != fb.gcount()) return false;
    if (!std::equal(ba.begin(), ba.begin() + fa.gcount(), bb.begin())) return false;
    // A short read (or a read of nothing) ends a; the files match only if b ended too, either in
    // this read or with nothing left to peek. For example, two 1 MiB files fill the buffers once,
    // then both read 0 bytes and the function returns true.
    if (fa.gcount() == 0 || !fa) return !fb || fb.peek() == EOF;
  }
}

namespace {

void MakeTorrent(const fs::path& payload, const fs::path& torrentPath, int pieceBytes, const std::string& tracker) {
  lt::file_storage files;
  lt::add_files(files, payload.string());
  // A plain v1 torrent, as the game's servers hand out, and as every other
  // client in the benchmark understands.
  lt::create_torrent ct(files, pieceBytes, lt::create_torrent::v1_only);
  ct.add_tracker(tracker);
  // The hashes are read from the payload's parent directory, which together with the file name
  // that add_files recorded gives the payload path.
  lt::set_piece_hashes(ct, payload.parent_path().string());
  std::vector<char> bytes;
  lt::bencode(std::back_inserter(bytes), ct.generate());
  std::ofstream out(torrentPath, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + torrentPath.string());
}

lt::settings_pack SeederSettings(bool tcpOnly) {
  lt::settings_pack pack;
  // Port 0 lets the system choose; the real port is read back with listen_port.
  pack.set_str(lt::settings_pack::listen_interfaces, "127.0.0.1:0");
  // With DHT, local discovery and port mapping off, the tracker and ConnectToPeer are the seeder's
  // only sources of peers.
  pack.set_bool(lt::settings_pack::enable_dht, false);
  pack.set_bool(lt::settings_pack::enable_lsd, false);
  pack.set_bool(lt::settings_pack::enable_upnp, false);
  pack.set_bool(lt::settings_pack::enable_natpmp, false);
  // Every downloader in a test comes from 127.0.0.1, often several at once
  // or a restarted one before its old connection is gone.
  pack.set_bool(lt::settings_pack::allow_multiple_connections_per_ip, true);
  // Connections made, accepted and closed, for PeerEvents.
  pack.set_int(lt::settings_pack::alert_mask,
               lt::alert_category::error | lt::alert_category::connect | lt::alert_category::peer);
  // A downloader that paused and continued waits out its own reconnect
  // delay (a minute) before it dials us again; we dial it within a second.
  pack.set_int(lt::settings_pack::min_reconnect_time, 1);
  // Without uTP in either direction, every connection in a tcpOnly swarm is TCP.
  if (tcpOnly) {
    pack.set_bool(lt::settings_pack::enable_outgoing_utp, false);
    pack.set_bool(lt::settings_pack::enable_incoming_utp, false);
  }
  return pack;
}

}  // namespace

TestSwarm::TestSwarm(const fs::path& dir, SwarmOptions options) : options_(std::move(options)) {
  const fs::path seedDir = dir / "seed";
  fs::create_directories(seedDir);
  payloadPath_ = seedDir / options_.name;
  torrentPath_ = dir / (options_.torrentFileName.empty() ? options_.name + ".torrent" : options_.torrentFileName);
  WritePayload(payloadPath_, options_.payloadBytes, options_.seed);
  // tracker_ is a member already constructed by this point, so its URL includes its bound port.
  MakeTorrent(payloadPath_, torrentPath_, options_.pieceBytes, tracker_.AnnounceUrl());

  seeder_ = std::make_unique<lt::session>(lt::session_params(SeederSettings(options_.tcpOnly)));
  lt::add_torrent_params params;
  params.ti = std::make_shared<lt::torrent_info>(torrentPath_.string());
  params.save_path = seedDir.string();
  // seed_mode takes the freshly written file as complete without checking it first; clearing
  // paused and auto_managed makes the torrent start at once rather than wait to be queued.
  params.flags |= lt::torrent_flags::seed_mode;
  params.flags &= ~(lt::torrent_flags::paused | lt::torrent_flags::auto_managed);
  params.upload_limit = options_.uploadLimit;
  const lt::torrent_handle seeding = seeder_->add_torrent(params);
  // Both waits end as soon as the seeder is ready; the bound only keeps a
  // broken seeder from hanging the run, and a loaded machine is slow.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  // Polls every 10 ms, and both waits share one deadline, so together they take at most two
  // minutes.
  const auto waitFor = [&](const auto& ready) {
    while (!ready() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  };
  waitFor([&] { return seeder_->listen_port() != 0; });
  // Rechecked after the loop, because the loop also ends when the deadline passes.
  if (seeder_->listen_port() == 0) throw std::runtime_error("seeder cannot listen on 127.0.0.1");
  // A downloader that connects while the torrent is still starting up may
  // never get its piece list: list the seeder only once it seeds.
  waitFor([&] { return seeding.status().state == lt::torrent_status::seeding; });
  if (const lt::torrent_status status = seeding.status(); status.state != lt::torrent_status::seeding)
    throw std::runtime_error("seeder does not start seeding: state " + std::to_string(int(status.state)) + " " + status.errc.message());
  // Kept so that DownloaderPorts and PeerEvents still know the port after StopSeeder, when
  // SeederPort() gives 0.
  seederPort_ = SeederPort();
  tracker_.SetPeerPorts({seederPort_});
  // Started last, once seeder_ exists, since ReadAlerts calls into it.
  alertReader_ = std::jthread([this](std::stop_token stop) { ReadAlerts(stop); });
}

// Joins the reader before seeder_ is destroyed, because the reader waits on that session.
TestSwarm::~TestSwarm() { StopAlertReader(); }

uint16_t TestSwarm::SeederPort() const { return seeder_ ? seeder_->listen_port() : 0; }

std::vector<uint16_t> TestSwarm::DownloaderPorts() const {
  std::vector<uint16_t> ports = tracker_.AnnouncedPorts();
  // The seeder announces to the tracker too, so its own port is among the recorded ones.
  std::erase(ports, seederPort_);
  return ports;
}

void TestSwarm::StopSeeder() {
  // The list is emptied first, so announces from now on get no peers; the reader is joined before
  // the session it polls goes away.
  tracker_.SetPeerPorts({});
  StopAlertReader();
  seeder_.reset();
  Record("seeder stopped", "");
}

void TestSwarm::StopAlertReader() {
  // Not joinable once it has been stopped, so StopSeeder followed by the destructor joins only
  // once.
  if (!alertReader_.joinable()) return;
  alertReader_.request_stop();
  alertReader_.join();
}

namespace {

const char* SocketName(lt::socket_type_t type) {
  switch (type) {
    case lt::socket_type_t::tcp: return "TCP";
    case lt::socket_type_t::utp: return "uTP";
    default: return "another socket type";
  }
}

std::string EndpointText(const lt::tcp::endpoint& ep) {
  return ep.address().to_string() + ":" + std::to_string(ep.port());
}

}  // namespace

// Takes the seeder's notifications as they come, so that the library's
// queue never fills and drops the events a failure message needs.
void TestSwarm::ReadAlerts(std::stop_token stop) {
  std::vector<lt::alert*> alerts;
  while (!stop.stop_requested()) {
    // The 100 ms timeout lets the loop see a stop request even when no alerts come.
    if (seeder_->wait_for_alert(std::chrono::milliseconds(100)) == nullptr) continue;
    seeder_->pop_alerts(&alerts);
    for (const lt::alert* a : alerts) {
      if (const auto* c = lt::alert_cast<lt::peer_connect_alert>(a)) {
        const bool out = c->direction == lt::peer_connect_alert::direction_t::out;
        Record(std::string(out ? "connection out over " : "connection in over ") + SocketName(c->socket_type),
               EndpointText(c->endpoint));
      } else if (const auto* i = lt::alert_cast<lt::incoming_connection_alert>(a)) {
        Record(std::string("accepted over ") + SocketName(i->socket_type), EndpointText(i->endpoint));
      } else if (const auto* d = lt::alert_cast<lt::peer_disconnected_alert>(a)) {
        Record(std::string("closed over ") + SocketName(d->socket_type) + " in " +
                   lt::operation_name(d->op) + ": " + d->error.message(),
               EndpointText(d->endpoint));
      } else if (const auto* e = lt::alert_cast<lt::peer_error_alert>(a)) {
        Record(std::string("peer error in ") + lt::operation_name(e->op) + ": " + e->error.message(),
               EndpointText(e->endpoint));
      } else {
        // Any other alert, such as one from the error category, is recorded under its type name
        // with its message.
        Record(a->what(), a->message());
      }
    }
  }
}

void TestSwarm::Record(const std::string& kind, const std::string& detail) {
  // The first 10 lines are kept for good, after them a window of the latest 30, while the counts
  // per kind keep growing.
  constexpr size_t kFirst = 10, kLatest = 30;
  char when[32];
  std::snprintf(when, sizeof when, "+%.3f s ",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count());
  // The line is formatted before the lock is taken; only the shared containers are touched under
  // it.
  std::string line = when + kind + (detail.empty() ? "" : " ") + detail;
  std::lock_guard lock(eventsMutex_);
  ++eventCounts_[kind];
  if (firstEvents_.size() < kFirst) {
    firstEvents_.push_back(std::move(line));
    return;
  }
  latestEvents_.push_back(std::move(line));
  // For example, after 45 events the first list holds 10, the deque holds events 16 to 45, and
  // eventsBetween_ is 5.
  if (latestEvents_.size() > kLatest) {
    latestEvents_.pop_front();
    ++eventsBetween_;
  }
}

std::string TestSwarm::PeerEvents() const {
  std::lock_guard lock(eventsMutex_);
  std::ostringstream out;
  // Uses the stored port, so the text still names it after the seeder is stopped.
  out << "seeder's peer events (it listens on 127.0.0.1:" << seederPort_ << "):";
  if (eventCounts_.empty()) out << " none";
  // The map orders the kinds alphabetically.
  for (const auto& [kind, count] : eventCounts_) out << "\n  " << count << " x " << kind;
  for (const std::string& line : firstEvents_) out << "\n    " << line;
  if (eventsBetween_ > 0) out << "\n    ... " << eventsBetween_ << " more ...";
  for (const std::string& line : latestEvents_) out << "\n    " << line;
  return out.str();
}

void TestSwarm::SetUploadLimit(int bytesPerSecond) {
  // Applies to each torrent in the session, which here holds just the seeded one.
  for (const lt::torrent_handle& h : seeder_->get_torrents()) h.set_upload_limit(bytesPerSecond);
}

int64_t TestSwarm::BytesUploaded() const {
  int64_t total = 0;
  // Payload bytes only, without protocol overhead.
  for (const lt::torrent_handle& h : seeder_->get_torrents()) total += h.status().total_payload_upload;
  return total;
}

void TestSwarm::ConnectToPeer(uint16_t port) {
  if (!seeder_) return;  // stopped: nobody to dial
  const lt::tcp::endpoint peer(lt::make_address("127.0.0.1"), port);
  for (const lt::torrent_handle& h : seeder_->get_torrents()) h.connect_peer(peer);
}
