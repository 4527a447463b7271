// Runs the engine like the console front end, with some of the library's
// settings changed from the command line, to find out what a setting is
// worth:   engine-probe <metainfo> <folder> [name=value ...]
// Values are numbers (int and bool settings) or text. Prints the time to
// the first downloaded byte and to completion.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <libtorrent/settings_pack.hpp>

#include "engine/DownloadEngine.h"
#include "engine/TorrentTasks.h"
#include "platform/text/Utf.h"
#include "platform/win/MainWindowPost.h"

namespace {

using Clock = std::chrono::steady_clock;

class TimingReceiver : public platform::MainWindowReceiver {
 public:
  Clock::time_point start = Clock::now();
  double firstByte = -1;
  bool Post(platform::PostedMessage message) override {
    if (message.id == WM_DOWNLOAD_STATUS && firstByte < 0 &&
        std::any_cast<const DownloadStatus&>(message.payload).bytesDone > 0)
      firstByte = std::chrono::duration<double>(Clock::now() - start).count();
    return true;
  }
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
  const double total = std::chrono::duration<double>(Clock::now() - receiver.start).count();
  std::printf("first byte after %.2f s, done after %.2f s\n", receiver.firstByte, total);
  return ran ? 0 : 1;
}
