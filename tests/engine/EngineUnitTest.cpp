// The engine's parts that need no session: the resume file's name and
// whole-file I/O, the state mapping, the record for an unknown task.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/DownloadEngine.h"
#include "engine/StatusLoopWake.h"
#include "engine/TorrentTasks.h"
#include "tests/support/fs/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace

TEST(ResumeFilePath, JoinsFolderAndNameWithOneSlash) {
  struct Case {
    const char* folder;
    const char* name;
    const char* expected;
  } cases[] = {
      {"/home/u/Drowmere", "game", "/home/u/Drowmere/game.resume"},
      {"/home/u/Drowmere/", "game", "/home/u/Drowmere/game.resume"},    // trailing slash
      {"C:\\Games\\Drowmere\\", "game", "C:/Games/Drowmere/game.resume"},  // trailing backslash
      {"C:", "game", "C:game.resume"},                                      // drive colon
      {"/d", "sub\\game", "/d/sub/game.resume"},                            // backslash in the name
      {"", "game", "game.resume"},
  };
  for (const Case& c : cases) EXPECT_EQ(ResumeFilePath(c.folder, c.name), c.expected) << c.folder;
}

TEST(ReadBytesFromFile, SizeLimitsAndFailures) {
  const testsupport::ScratchFolder dir("engine-unit");
  struct Case {
    const char* name;
    long long size;  // -1: no file; -2: a directory
    int expected;
  } cases[] = {
      {"at the limit", 5'000'000, 0},
      {"one byte over", 5'000'001, -2},
      {"empty", 0, 0},
      {"missing", -1, -1},
      {"a directory", -2, -1},
  };
  for (const Case& c : cases) {
    const fs::path path = dir.Path() / c.name;
    if (c.size >= 0) WriteFile(path, std::string(static_cast<size_t>(c.size), 'x'));
    if (c.size == -2) fs::create_directory(path);
    std::vector<char> bytes{'o', 'l', 'd'};
    EXPECT_EQ(ReadBytesFromFile(path.string(), bytes), c.expected) << c.name;
    if (c.expected == 0) {
      EXPECT_EQ(static_cast<long long>(bytes.size()), c.size) << c.name;
    }
  }
}

TEST(WriteBytesToFile, ReplacesTheWholeFileAndLeavesNoTemporary) {
  const testsupport::ScratchFolder dir("engine-unit");
  const fs::path path = dir.Path() / "game.resume";
  WriteFile(path, std::string(1000, 'o'));
  const std::vector<char> fresh{'d', '1', ':', 'a', 'i', '1', 'e', 'e'};
  ASSERT_EQ(WriteBytesToFile(path.string(), fresh), 0);
  std::vector<char> back;
  ASSERT_EQ(ReadBytesFromFile(path.string(), back), 0);
  EXPECT_EQ(back, fresh);  // no tail of the longer old file
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

TEST(WriteBytesToFile, TargetNamesUpToTheLimitAndLeftoversOfACrash) {
  const testsupport::ScratchFolder dir("engine-unit");
  // What a write of game.resume that died before its rename leaves behind,
  // and files that only look similar (another target's temporaries among
  // them, a folder with a leftover's name) and must stay.
  const std::string own = ResumeTemporaryPrefix("game.resume");
  const std::string other = ResumeTemporaryPrefix("other.resume");
  ASSERT_NE(own, other);
  const std::string leftovers[] = {own + "a1B2c3", own + "ZZZZZZ"};
  const std::string strangers[] = {own + "abc", own + "abcdefg", other + "a1B2c3", "game.resume.backup",
                                   ".resume-a1B2c3"};
  for (const std::string& name : leftovers) WriteFile(dir.Path() / name, "partial");
  for (const std::string& name : strangers) WriteFile(dir.Path() / name, "keep");
  fs::create_directory(dir.Path() / (own + "folder"));
  struct Case {
    const char* name;
    std::string target;
  } cases[] = {
      {"short", "game.resume"},
      {"255 bytes, the longest name a file can have", std::string(248, 'n') + ".resume"},
  };
  for (const Case& c : cases) {
    const fs::path path = dir.Path() / c.target;
    const std::vector<char> bytes{'d', 'e'};
    ASSERT_EQ(WriteBytesToFile(path.string(), bytes), 0) << c.name;
    std::vector<char> back;
    EXPECT_EQ(ReadBytesFromFile(path.string(), back), 0) << c.name;
    EXPECT_EQ(back, bytes) << c.name;
  }
  for (const std::string& name : leftovers) EXPECT_FALSE(fs::exists(dir.Path() / name)) << name;
  for (const std::string& name : strangers) EXPECT_TRUE(fs::exists(dir.Path() / name)) << name;
  EXPECT_TRUE(fs::is_directory(dir.Path() / (own + "folder")));
}

TEST(StatusLoopWake, NotifiedWaitEndsAtOnceAndConsumesTheNotice) {
  StatusLoopWake wake;
  const auto farAway = StatusLoopWake::Clock::now() + std::chrono::hours(1);
  wake.Notify();  // before anyone waits: the next wait returns at once
  EXPECT_TRUE(wake.WaitUntil(farAway));
  EXPECT_FALSE(wake.WaitUntil(StatusLoopWake::Clock::now()));  // consumed
  wake.Notify();
  wake.Reset();  // a new run forgets it
  EXPECT_FALSE(wake.WaitUntil(StatusLoopWake::Clock::now()));
  std::jthread notifier([&] { wake.Notify(); });  // from another thread
  EXPECT_TRUE(wake.WaitUntil(farAway));
}

TEST(WriteBytesToFile, FolderThatDoesNotExist) {
  const testsupport::ScratchFolder dir("engine-unit");
  EXPECT_EQ(WriteBytesToFile((dir.Path() / "no" / "x.resume").string(), {'d', 'e'}), -1);
}

TEST(GetDownloadStatus, StateMappingAndUnknownTask) {
  // Library states: queued for checking, checking files, metadata, downloading,
  // finished, seeding, allocating, checking resume data.
  using enum DownloadState;
  const DownloadState expected[8] = {Other, CheckingFiles, Other, Downloading, Finished, Finished, Other, Other};
  for (int state = 0; state < 8; ++state) EXPECT_EQ(MapTorrentState(state), expected[state]) << state;

  ResetEngineForTesting();
  EXPECT_EQ(GetDownloadStatus(42), DownloadStatus{});
  EXPECT_FALSE(ToggleTorrentPause(0));  // nothing added yet
}
