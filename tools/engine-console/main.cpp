// Runs the download engine on a metainfo file and a folder from the console,
// printing every message the engine posts to the main window. Ctrl-C asks
// the engine to stop (it saves its fast-resume data first).
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

#include "engine/DownloadEngine.h"
#include "platform/text/Utf.h"
#include "platform/win/MainWindowPost.h"

namespace {

class PrintingReceiver : public platform::MainWindowReceiver {
 public:
  bool Post(platform::PostedMessage message) override {
    if (message.id == WM_DOWNLOAD_STATUS) {
      const auto& s = std::any_cast<const DownloadStatus&>(message.payload);
      std::printf("status state=%d done=%lld total=%lld rate=%lld\n", s.state, static_cast<long long>(s.bytesDone),
                  static_cast<long long>(s.bytesTotal), static_cast<long long>(s.downloadRate));
    } else if (message.id == WM_DOWNLOAD_ABORTED) {
      std::printf("aborted\n");
    } else if (message.id == WM_DOWNLOAD_ERROR) {
      std::printf("error: %s\n", platform::Utf16ToUtf8(std::any_cast<const std::u16string&>(message.payload)).c_str());
    }
    std::fflush(stdout);
    return true;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <metainfo file> <download folder>\n", argv[0]);
    return 2;
  }
  // Ctrl-C and SIGTERM become a stop request, noticed at the next status pass.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  std::thread([signals] {
    int received = 0;
    sigwait(&signals, &received);
    RequestDownloadStop();
  }).detach();

  PrintingReceiver receiver;
  platform::SetMainWindowReceiver(&receiver);
  const bool added = RunDownloadSession(platform::Utf8ToUtf16(argv[1]), platform::Utf8ToUtf16(argv[2]), 0);
  platform::SetMainWindowReceiver(nullptr);
  if (!added) {
    std::fprintf(stderr, "cannot add the torrent %s\n", argv[1]);
    return 1;
  }
  return 0;
}
