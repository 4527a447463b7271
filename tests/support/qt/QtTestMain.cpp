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
#include <optional>

#include "tests/support/fs/ScratchFolder.h"

namespace {

constexpr const char* kOwnFolders = "DROWMERE_TEST_SETTINGS";

// Points Qt's settings, and its runtime folder when the session names none,
// into folder.
void KeepQtFoldersIn(const std::filesystem::path& folder) {
  setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
  if (std::getenv("XDG_RUNTIME_DIR") == nullptr) {
    const std::filesystem::path runtime = folder / "runtime";
    if (::mkdir(runtime.c_str(), 0700) == 0) setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  }
  setenv(kOwnFolders, folder.c_str(), 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::optional<testsupport::ScratchFolder> qtFolders;
  if (std::getenv(kOwnFolders) == nullptr) KeepQtFoldersIn(qtFolders.emplace("gui-test").Path());
  int result = 0;
  {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    result = RUN_ALL_TESTS();
  }
  return result;
}
