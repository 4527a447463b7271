// The engine against a real local swarm: a tracker and a seeding session on
// 127.0.0.1. The binary runs in a private network namespace.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include <libtorrent/peer_info.hpp>
#include <libtorrent/read_resume_data.hpp>
#include <libtorrent/torrent_status.hpp>

#include "RecordingReceiver.h"
#include "TestSwarm.h"
#include "engine/DownloadEngine.h"
#include "engine/TorrentTasks.h"
#include "platform/text/Utf.h"
#include "tests/support/fs/FileSizeLimit.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr int64_t MiB = 1 << 20;

// The first record that shows the download under way again.
DownloadStatus FirstDownloadingRecord(const RecordingReceiver& receiver) {
  for (const DownloadStatus& s : receiver.Statuses())
    if (s.state == DownloadState::Downloading || s.state == DownloadState::Finished) return s;
  return {};
}

// A download slow enough to pause or stop half way: 8 MiB at 2 MiB/s.
// The seeder speaks TCP only, as the engine dials: a uTP connection that the
// seeder has given up on can stay open on the engine's side, which takes no
// second connection from the same address until its own time-out, minutes
// later. A closed TCP connection is closed on both sides at once.
SwarmOptions SlowSwarm() {
  SwarmOptions options;
  options.payloadBytes = 8 * MiB;
  options.uploadLimit = 2 * MiB;
  options.tcpOnly = true;
  return options;
}

// The engine's torrent as the library sees it now: its state and every peer
// connection it holds.
std::string EngineView() {
  const lt::torrent_handle handle = g_taskTable.Find(0);
  if (!handle.is_valid()) return "the engine has no torrent";
  static const char* const kStates[] = {"unused",   "checking files", "downloading metadata", "downloading",
                                        "finished", "seeding",        "unused",               "checking resume data"};
  std::ostringstream out;
  try {
    const lt::torrent_status status = handle.status();
    std::vector<lt::peer_info> peers;
    handle.get_peer_info(peers);
    out << "engine's torrent: " << kStates[status.state & 7]
        << (status.flags & lt::torrent_flags::paused ? ", paused" : "")
        << (status.flags & lt::torrent_flags::auto_managed ? ", auto-managed" : "") << ", "
        << status.total_wanted_done << " bytes done, " << status.connect_candidates << " peers to dial, "
        << peers.size() << " connection(s)";
    for (const lt::peer_info& p : peers) {
      const auto has = [&p](lt::peer_flags_t flag) { return bool(p.flags & flag); };
      out << "\n  " << p.ip.address().to_string() << ":" << p.ip.port() << " over "
          << (has(lt::peer_info::utp_socket) ? "uTP" : "TCP")
          << (has(lt::peer_info::outgoing_connection) ? ", dialled by the engine" : ", dialled in")
          << (has(lt::peer_info::connecting) ? ", connecting" : "")
          << (has(lt::peer_info::handshake) ? ", in handshake" : "")
          << (has(lt::peer_info::interesting) ? ", wanted" : ", not wanted")
          << (has(lt::peer_info::remote_choked) ? ", choking the engine" : "") << ", " << p.total_download
          << " bytes received, " << p.down_speed << " B/s, last active "
          << lt::total_milliseconds(p.last_active) << " ms ago";
    }
  } catch (const std::exception& e) {
    out << "engine's torrent: " << e.what();
  }
  return out.str();
}

// Everything a failed wait for a real transfer can tell: the engine's last
// record, its torrent and connections, and what the seeder saw.
std::string WhatWasSeen(const RecordingReceiver& receiver, const TestSwarm& swarm) {
  static const char* const kStates[] = {"other", "checking files", "downloading", "finished"};
  const DownloadStatus last = receiver.Last();
  std::ostringstream out;
  out << "\nlast status record: " << last.bytesDone << " of " << last.bytesTotal << " bytes, "
      << kStates[int(last.state) & 3] << ", " << last.downloadRate << " B/s\n"
      << EngineView() << "\n"
      << swarm.PeerEvents();
  return out.str();
}

class EngineSession : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngineForTesting();
    std::string pattern = (fs::temp_directory_path() / "engine-session-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    folder_ = root_ / "Drowmere";
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(root_); }

  bool Run(const fs::path& torrent) {
    return RunDownloadSession(platform::Utf8ToUtf16(torrent.string()), platform::Utf8ToUtf16(folder_.string()), 0);
  }
  fs::path Downloaded(const TestSwarm& swarm) const { return folder_ / swarm.Options().name; }
  fs::path ResumeFile(const TestSwarm& swarm) const { return folder_ / (swarm.Options().name + ".resume"); }

  // Runs the download and asks for a stop once a status record shows at
  // least `bytes` done; also calls onPost, when given, for every message.
  bool RunAndStopAt(const TestSwarm& swarm, RecordingReceiver& receiver, int64_t bytes) {
    const auto also = std::move(receiver.onPost);
    receiver.onPost = [bytes, also](const platform::PostedMessage& m) {
      if (m.id == WM_DOWNLOAD_STATUS && std::any_cast<const DownloadStatus&>(m.payload).bytesDone >= bytes)
        RequestDownloadStop();
      if (also) also(m);
    };
    return Run(swarm.TorrentPath());
  }

  // Runs the download again at full speed after an earlier run saved
  // `doneBefore` bytes: the new run knows that progress from its first
  // downloading record, fetches only the rest and ends with the whole payload.
  void ExpectNextRunFetchesOnlyTheRest(TestSwarm& swarm, int64_t doneBefore) {
    ResetEngineForTesting();
    swarm.SetUploadLimit(0);
    const int64_t uploadedBefore = swarm.BytesUploaded();
    RecordingReceiver receiver;
    ASSERT_TRUE(Run(swarm.TorrentPath()));
    EXPECT_GE(FirstDownloadingRecord(receiver).bytesDone, doneBefore);
    EXPECT_LE(swarm.BytesUploaded() - uploadedBefore, swarm.Options().payloadBytes - doneBefore + MiB / 2);
    EXPECT_EQ(receiver.Last().state, DownloadState::Finished);
    EXPECT_EQ(receiver.Count(WM_DOWNLOAD_ABORTED), 0);
    EXPECT_TRUE(SameFileContents(Downloaded(swarm), swarm.PayloadPath()));
  }

  // The download on a worker thread of its own, as the program runs it. Going
  // out of scope requests a stop and joins, whatever failed meanwhile.
  class BackgroundRun {
   public:
    BackgroundRun(EngineSession& test, fs::path torrent)
        : worker_([this, &test, torrent = std::move(torrent)] { finished_ = test.Run(torrent); }) {}
    ~BackgroundRun() { RequestDownloadStop(); }
    // Requests the stop and waits for the run; its result.
    bool StopAndJoin() {
      RequestDownloadStop();
      worker_.join();
      return finished_;
    }

   private:
    std::atomic<bool> finished_ = false;
    std::jthread worker_;  // last: joined before finished_ goes
  };

  fs::path root_;
  fs::path folder_;
};

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace

TEST_F(EngineSession, DownloadsWholePayloadWithAnyResumeFile) {
  TestSwarm swarm(root_ / "swarm");
  struct Case {
    const char* name;
    const char* resume;  // nullptr: no file
  } cases[] = {
      {"no resume file", nullptr},
      {"corrupt resume file", "this is not bencoded"},
      // Parses, but belongs to another torrent: the library would refuse the add.
      {"another torrent's resume file",
       "d11:file-format22:libtorrent resume file9:info-hash20:ABCDEFGHIJKLMNOPQRSTe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetEngineForTesting();
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    if (c.resume) WriteFile(ResumeFile(swarm), c.resume);
    RecordingReceiver receiver;

    ASSERT_TRUE(Run(swarm.TorrentPath()));

    const auto records = receiver.Statuses();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().state, DownloadState::Finished);
    EXPECT_EQ(records.back().bytesTotal, swarm.Options().payloadBytes);
    EXPECT_EQ(records.back().bytesDone, records.back().bytesTotal);
    EXPECT_EQ(receiver.Count(WM_DOWNLOAD_ABORTED), 0);
    EXPECT_TRUE(SameFileContents(Downloaded(swarm), swarm.PayloadPath()));
    EXPECT_GT(fs::file_size(ResumeFile(swarm)), 100u);  // real resume data replaced the bad file
    EXPECT_EQ(g_torrentName.Get(), swarm.Options().name);
  }
}

TEST_F(EngineSession, FilesAlreadyCompleteFinishWithoutDownloading) {
  TestSwarm swarm(root_ / "swarm");
  fs::copy_file(swarm.PayloadPath(), Downloaded(swarm));
  RecordingReceiver receiver;

  ASSERT_TRUE(Run(swarm.TorrentPath()));

  EXPECT_EQ(receiver.Last().state, DownloadState::Finished);
  EXPECT_EQ(receiver.Count(WM_DOWNLOAD_ABORTED), 0);
  EXPECT_TRUE(fs::exists(ResumeFile(swarm)));
  EXPECT_EQ(swarm.BytesUploaded(), 0);
}

TEST_F(EngineSession, StopMidDownloadSavesProgressAndNextRunContinues) {
  TestSwarm swarm(root_ / "swarm", SlowSwarm());
  bool resumeOnDiskAtAbort = false;
  {
    RecordingReceiver receiver;
    receiver.onPost = [&](const platform::PostedMessage& m) {
      if (m.id == WM_DOWNLOAD_ABORTED) resumeOnDiskAtAbort = fs::exists(ResumeFile(swarm));
    };
    ASSERT_TRUE(RunAndStopAt(swarm, receiver, 3 * MiB));
    ASSERT_FALSE(receiver.Ids().empty());
    EXPECT_EQ(receiver.Ids().back(), WM_DOWNLOAD_ABORTED);
    EXPECT_EQ(receiver.Count(WM_DOWNLOAD_ABORTED), 1);
    EXPECT_LT(receiver.Last().bytesDone, swarm.Options().payloadBytes);
    EXPECT_TRUE(resumeOnDiskAtAbort);
  }
  ExpectNextRunFetchesOnlyTheRest(swarm, 3 * MiB);
}

TEST_F(EngineSession, StopBeforeFirstPassStillSavesAndReportsAbort) {
  TestSwarm swarm(root_ / "swarm");
  RecordingReceiver receiver;
  RequestDownloadStop();

  ASSERT_TRUE(Run(swarm.TorrentPath()));

  EXPECT_EQ(receiver.Ids(), std::vector<unsigned>{WM_DOWNLOAD_ABORTED});
  EXPECT_TRUE(fs::exists(ResumeFile(swarm)));
}

TEST_F(EngineSession, MetainfoThatCannotBeLoadedPostsNothing) {
  struct Case {
    const char* name;
    const char* content;  // nullptr: the file is missing
  } cases[] = {
      {"garbage", "\x01\x02 not a torrent"},
      {"an HTML error page", "<html><body><h1>404 Not Found</h1></body></html>"},
      {"missing", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetEngineForTesting();
    g_torrentName.Set("earlier");
    const fs::path torrent = root_ / "tavek.torrent";
    fs::remove(torrent);
    if (c.content) WriteFile(torrent, c.content);
    RecordingReceiver receiver;

    EXPECT_FALSE(Run(torrent));

    EXPECT_TRUE(receiver.Ids().empty());
    EXPECT_TRUE(fs::is_empty(folder_));
    EXPECT_EQ(g_torrentName.Get(), "earlier");
  }
}

// The program drops its copy of a metainfo file only when it is a plain file
// that holds nothing the engine can add.
TEST_F(EngineSession, TellsAnUnusableMetainfoFile) {
  TestSwarm swarm(root_ / "swarm");
  std::ifstream in(swarm.TorrentPath(), std::ios::binary);
  const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  struct Case {
    const char* name;
    std::optional<std::string> content;  // nullopt: a folder of that name
    bool unusable;
  } cases[] = {
      {"a good metainfo file", good, false},
      {"cut short", good.substr(0, good.size() / 2), true},
      {"an HTML error page", "<html><body><h1>404 Not Found</h1></body></html>", true},
      {"empty", "", true},
      {"a folder in the way", std::nullopt, false},
  };
  const fs::path torrent = root_ / "tavek.torrent";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(torrent);
    if (c.content) WriteFile(torrent, *c.content);
    else fs::create_directory(torrent);
    EXPECT_EQ(IsUnusableTorrentFile(platform::Utf8ToUtf16(torrent.string())), c.unusable);
  }
  fs::remove_all(torrent);
  EXPECT_FALSE(IsUnusableTorrentFile(platform::Utf8ToUtf16(torrent.string()))) << "missing";
}

TEST_F(EngineSession, PauseTogglesAndTheNewestResumeDataWins) {
  TestSwarm swarm(root_ / "swarm", SlowSwarm());
  RecordingReceiver receiver;
  BackgroundRun run(*this, swarm.TorrentPath());

  const auto doneAtLeast = [](int64_t n) { return [n](const DownloadStatus& s) { return s.bytesDone >= n; }; };
  ASSERT_TRUE(receiver.WaitForStatus(doneAtLeast(MiB), 60s)) << WhatWasSeen(receiver, swarm);
  // The engine met the seeder through the tracker, so it has announced
  // where it listens.
  const std::vector<uint16_t> enginePorts = swarm.DownloaderPorts();
  ASSERT_FALSE(enginePorts.empty()) << "the engine's announces gave no port";
  EXPECT_TRUE(ToggleTorrentPause(0));  // pause
  EXPECT_TRUE(ToggleTorrentPause(0));  // and straight back to automatic management
  // The engine waits out a reconnect delay before it dials the seeder again;
  // the seeder dials in instead, at the port the engine announced, once the
  // torrent has actually restarted. (It would redial on its own only at a
  // port it learnt in the handshake of the connection the pause closed.)
  bool progressed = false;
  for (int attempt = 0; attempt < 30 && !progressed; ++attempt) {
    for (uint16_t port : enginePorts) swarm.ConnectToPeer(port);
    progressed = receiver.WaitForStatus(doneAtLeast(5 * MiB), 2s);
  }
  ASSERT_TRUE(progressed) << "not 5 MiB within 60 s of the continue; the seeder was told to dial 127.0.0.1 port "
                          << ::testing::PrintToString(enginePorts) << WhatWasSeen(receiver, swarm);
  EXPECT_TRUE(ToggleTorrentPause(0));  // pause for good
  const int64_t doneAtPause = GetDownloadStatus(0).bytesDone;
  ASSERT_TRUE(receiver.WaitForMoreStatuses(3, 60s));
  EXPECT_LT(receiver.Last().bytesDone, doneAtPause + MiB / 2);  // paused: no more progress
  ASSERT_TRUE(run.StopAndJoin());
  EXPECT_EQ(receiver.Ids().back(), WM_DOWNLOAD_ABORTED);
  EXPECT_FALSE(ToggleTorrentPause(0));  // the session is closed
  EXPECT_TRUE(g_taskTable.Snapshot().empty());  // and its handle is gone with it

  // The resume file holds the state of the last toggle, not the first one:
  // the next run fetches only what was missing then.
  ExpectNextRunFetchesOnlyTheRest(swarm, 5 * MiB);
}

TEST_F(EngineSession, DiskErrorEndsTheDownloadAndIsReported) {
  SwarmOptions options;
  options.payloadBytes = 8 * MiB;
  TestSwarm swarm(root_ / "swarm", options);
  RecordingReceiver receiver;
  // A file-size limit stands in for a full disk: the library cannot grow the
  // payload file past 1 MiB.
  testsupport::FileSizeLimit full(MiB);
  const bool ran = Run(swarm.TorrentPath());
  full.Lift();

  ASSERT_TRUE(ran);
  const auto ids = receiver.Ids();
  ASSERT_FALSE(ids.empty());
  EXPECT_EQ(ids.back(), WM_DOWNLOAD_ERROR);
  ASSERT_EQ(receiver.Count(WM_DOWNLOAD_ERROR), 1);
  // The library's own words for it, not an empty message.
  std::u16string text;
  receiver.ForEach([&](const platform::PostedMessage& m) {
    if (m.id == WM_DOWNLOAD_ERROR) text = std::any_cast<std::u16string>(m.payload);
  });
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(receiver.Count(WM_DOWNLOAD_ABORTED), 0);
  EXPECT_NE(receiver.Last().state, DownloadState::Finished);
}

TEST_F(EngineSession, StopEndsWhileTogglesKeepComing) {
  TestSwarm swarm(root_ / "swarm", SlowSwarm());
  RecordingReceiver receiver;
  BackgroundRun run(*this, swarm.TorrentPath());
  ASSERT_TRUE(receiver.WaitForStatus([](const DownloadStatus& s) { return s.bytesDone >= MiB; }, 60s))
      << WhatWasSeen(receiver, swarm);

  // A toggle every 100 microseconds until one is refused: from the moment
  // the stop phase begins (or the run has ended) toggles answer false.
  std::atomic<int> accepted = 0;
  std::jthread toggler([&] {
    while (ToggleTorrentPause(0)) {
      ++accepted;
      std::this_thread::sleep_for(100us);
    }
  });
  ASSERT_TRUE(receiver.WaitForMoreStatuses(2, 60s));
  const bool finished = run.StopAndJoin();
  toggler.join();

  ASSERT_TRUE(finished);
  EXPECT_GT(accepted, 0);
  EXPECT_EQ(receiver.Ids().back(), WM_DOWNLOAD_ABORTED);
  // One resume file, nothing left beside it, and the library takes it.
  std::vector<char> bytes;
  ASSERT_EQ(ReadBytesFromFile(ResumeFile(swarm).string(), bytes), 0);
  lt::error_code ec;
  lt::read_resume_data(bytes, ec);
  EXPECT_FALSE(ec) << ec.message();
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 2);  // payload and resume file
}

TEST_F(EngineSession, ResumeFileOfNamesUpToTheLongestTheLibraryKeeps) {
  // The library cuts a torrent's name to 240 bytes, so the resume file's
  // name ("<name>.resume") is at most 247 bytes of the 255 a name may have.
  struct Case {
    const char* name;
    std::string torrentName;
  } cases[] = {
      {"short", "g"},
      {"long enough to overflow a temporary named after the resume file", std::string(238, 'a')},
      {"the longest the library keeps", std::string(240, 'b')},
      {"multi-byte", [] {
         std::string s;
         for (int i = 0; i < 78; ++i) s += "\xe4\xb8\x8b";  // 78 times U+4E0B, 234 bytes
         return s + ".exe";
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetEngineForTesting();
    fs::remove_all(folder_);
    fs::remove_all(root_ / "swarm");
    fs::create_directories(folder_);
    SwarmOptions options = SlowSwarm();
    options.name = c.torrentName;
    options.torrentFileName = "game.torrent";
    TestSwarm swarm(root_ / "swarm", options);
    {
      RecordingReceiver receiver;
      ASSERT_TRUE(RunAndStopAt(swarm, receiver, MiB));
      ASSERT_TRUE(fs::exists(ResumeFile(swarm)));
    }
    // Written and used.
    ExpectNextRunFetchesOnlyTheRest(swarm, MiB);
  }
}

