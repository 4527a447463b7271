// main for GUI tests: a QApplication on Qt's offscreen platform, unless the
// caller chose a platform (so the same tests can run under Xvfb).
//
// The tests keep out of the user's settings: Qt's file dialog saves its
// history in $XDG_CONFIG_HOME/QtProject.conf, so the run gets a settings
// folder of its own in the temporary folder, removed when the run ends. So
// does Qt's runtime folder when the session names none (Qt would otherwise
// leave $TMPDIR/runtime-$USER behind). A child that a death test starts
// again from main uses its parent's folders and leaves them to the parent.
#include <QApplication>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <system_error>

namespace {

constexpr const char* kOwnSettings = "DROWMERE_TEST_SETTINGS";

class SettingsFolder {
 public:
  SettingsFolder() {
    if (std::getenv(kOwnSettings) != nullptr) return;
    std::string pattern = (std::filesystem::temp_directory_path() / "gui-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    path_ = pattern;
    setenv("XDG_CONFIG_HOME", (path_ / "config").c_str(), 1);
    if (std::getenv("XDG_RUNTIME_DIR") == nullptr) {
      const std::filesystem::path runtime = path_ / "runtime";
      if (::mkdir(runtime.c_str(), 0700) == 0) setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    setenv(kOwnSettings, pattern.c_str(), 1);
  }
  ~SettingsFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  SettingsFolder(const SettingsFolder&) = delete;
  SettingsFolder& operator=(const SettingsFolder&) = delete;

 private:
  std::filesystem::path path_;
};

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const SettingsFolder settings;
  int result = 0;
  {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    result = RUN_ALL_TESTS();
  }
  return result;
}
