// Runs the download engine on a metainfo file and a folder from the console,
// printing every message the engine posts to the main window. Ctrl-C asks
// the engine to stop (it saves its fast-resume data first); a second Ctrl-C
// ends the program at once. Exit status: 0 finished or stopped, 1 the
// torrent could not be added or the download ended in an error, 2 usage,
// 130 ended by the second signal.
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/DownloadEngine.h"
#include "platform/text/Utf.h"
#include "platform/win/MainWindowPost.h"

namespace {

class PrintingReceiver : public platform::MainWindowReceiver {
 public:
  bool SawError() const { return sawError_; }

  bool Post(platform::PostedMessage message) override {
    if (message.id == WM_DOWNLOAD_STATUS) {
      const auto& s = std::any_cast<const DownloadStatus&>(message.payload);
      std::printf("status state=%d done=%lld total=%lld rate=%lld\n", static_cast<int>(s.state), static_cast<long long>(s.bytesDone),
                  static_cast<long long>(s.bytesTotal), static_cast<long long>(s.downloadRate));
    } else if (message.id == WM_DOWNLOAD_ABORTED) {
      std::printf("aborted\n");
    } else if (message.id == WM_DOWNLOAD_ERROR) {
      std::printf("error: %s\n", platform::Utf16ToUtf8(std::any_cast<const std::u16string&>(message.payload)).c_str());
      sawError_ = true;
    }
    std::fflush(stdout);
    return true;
  }

 private:
  std::atomic<bool> sawError_{false};
};

// The first SIGINT or SIGTERM asks the engine to stop; the stop phase can
// take a while (it waits for the library's answers), so a second one ends
// the program at once, the way an impatient user expects.
void HandleSignals(sigset_t signals) {
  int received = 0;
  sigwait(&signals, &received);
  RequestDownloadStop();
  sigwait(&signals, &received);
  std::fprintf(stderr, "ended before the stop phase was over\n");
  std::_Exit(130);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <metainfo file> <download folder>\n", argv[0]);
    return 2;
  }
  // Ctrl-C and SIGTERM are taken by HandleSignals' thread alone.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  std::thread(HandleSignals, signals).detach();

  PrintingReceiver receiver;
  platform::SetMainWindowReceiver(&receiver);
  const bool added = RunDownloadSession(platform::Utf8ToUtf16(argv[1]), platform::Utf8ToUtf16(argv[2]), 0);
  platform::SetMainWindowReceiver(nullptr);
  if (!added) {
    std::fprintf(stderr, "cannot add the torrent %s\n", argv[1]);
    return 1;
  }
  return receiver.SawError() ? 1 : 0;
}
