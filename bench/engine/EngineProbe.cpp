// Runs the engine like the console front end, with some of the library's
// settings changed from the command line, to find out what a setting is
// worth:   engine-probe <metainfo> <folder> [name=value ...]
// Values are numbers (int and bool settings) or text. Prints the time from
// the add to the first payload byte received (polled every millisecond, not
// read off the 500 ms status records) and the times to completion. With
// PROBE_WATCH_FINISH set in the environment it also prints how long after
// the library's own finish the engine posted its finished record.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <libtorrent/settings_pack.hpp>
#include <libtorrent/torrent_status.hpp>

#include "engine/DownloadEngine.h"
#include "engine/TorrentTasks.h"
#include "platform/text/Utf.h"
#include "platform/win/MainWindowPost.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The engine posts its first record right after the add; from then on a
// thread polls the task until its first payload byte has arrived.
class TimingReceiver : public platform::MainWindowReceiver {
 public:
  Clock::time_point start = Clock::now();
  std::atomic<double> added{-1};
  std::atomic<double> firstByte{-1};
  std::atomic<double> finished{-1};
  std::atomic<double> libraryFinished{-1};
  bool watchFinish = std::getenv("PROBE_WATCH_FINISH") != nullptr;

  bool Post(platform::PostedMessage message) override {
    if (message.id != WM_DOWNLOAD_STATUS) return true;
    if (added < 0) {
      added = SecondsSince(start);
      poller_ = std::jthread([this](std::stop_token stop) { PollFirstByte(stop); });
    }
    if (std::any_cast<const DownloadStatus&>(message.payload).state == DownloadState::Finished)
      finished = SecondsSince(start);
    return true;
  }

 private:
  // With watchFinish the poll goes on until the library reports the torrent
  // finished, to time how late the engine notices (it costs CPU time, so the
  // benchmark's timed runs leave it off).
  void PollFirstByte(std::stop_token stop) {
    while (!stop.stop_requested()) {
      try {
        const lt::torrent_status status = FindTorrentHandle(0).status({});
        if (firstByte < 0 && status.total_payload_download > 0) firstByte = SecondsSince(start);
        if (status.is_finished && libraryFinished < 0) libraryFinished = SecondsSince(start);
        if (firstByte >= 0 && (!watchFinish || libraryFinished >= 0)) return;
      } catch (const std::exception&) {
        return;  // the session is gone
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  std::jthread poller_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <metainfo> <folder> [setting=value ...]\n", argv[0]);
    return 2;
  }
  std::vector<std::pair<std::string, std::string>> overrides;
  for (int i = 3; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto eq = arg.find('=');
    if (eq == std::string::npos || lt::setting_by_name(arg.substr(0, eq)) < 0) {
      std::fprintf(stderr, "unknown setting %s\n", argv[i]);
      return 2;
    }
    overrides.emplace_back(arg.substr(0, eq), arg.substr(eq + 1));
  }
  SetSessionSettingsHook([&](lt::settings_pack& pack) {
    for (const auto& [name, value] : overrides) {
      const int id = lt::setting_by_name(name);
      switch (id & lt::settings_pack::type_mask) {
        case lt::settings_pack::string_type_base: pack.set_str(id, value); break;
        case lt::settings_pack::int_type_base: pack.set_int(id, std::atoi(value.c_str())); break;
        case lt::settings_pack::bool_type_base: pack.set_bool(id, std::atoi(value.c_str()) != 0); break;
      }
    }
  });
  TimingReceiver receiver;
  platform::SetMainWindowReceiver(&receiver);
  const bool ran = RunDownloadSession(platform::Utf8ToUtf16(argv[1]), platform::Utf8ToUtf16(argv[2]), 0);
  platform::SetMainWindowReceiver(nullptr);
  const double total = SecondsSince(receiver.start);
  std::printf("added after %.3f s, first byte %.3f s after the add, finished after %.3f s, returned after %.3f s\n",
              receiver.added.load(), receiver.firstByte - receiver.added, receiver.finished.load(), total);
  if (receiver.watchFinish)
    std::printf("finished record %.1f ms after the library's finish\n",
                (receiver.finished - receiver.libraryFinished) * 1000);
  return ran ? 0 : 1;
}
