/*
 * Exercises TextFile and the per-thread last-error value. A fixture gives each test its own
 * temporary folder and deletes it afterwards. The first test writes, appends and reads back a file
 * with a Chinese name. The second checks that the failed Open cases leave the file closed and set
 * the listed error code. The LastError tests check the errno-to-code table, the message texts, and
 * that each thread has its own value.
 */
#include "platform/text/TextFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>
#include <unistd.h>
#include <string>

#include "platform/text/LastError.h"
#include "platform/text/Utf.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class TextFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name joins the process id and the test name, so separate tests and concurrent
    // runs of the binary never share files.
    dir_ = fs::temp_directory_path() / ("textfile-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Open takes UTF-16, so the UTF-8 filesystem path is converted before each use.
  std::u16string Path(const std::string& name) const { return Utf8ToUtf16((dir_ / name).string()); }
  fs::path dir_;
};

TEST_F(TextFileTest, WritesAppendsAndReadsByChineseName) {
  const std::u16string name = Path("游戏列表.xml");
  {
    TextFile file;
    ASSERT_TRUE(file.Open(name, "wb"));
    EXPECT_TRUE(file.Write("abc", 3));
    EXPECT_TRUE(file.Flush());
    EXPECT_TRUE(file.Close());
    // Once the file is closed, a second Close reports failure instead of succeeding again.
    EXPECT_FALSE(file.Close());
  }
  {
    TextFile file;
    ASSERT_TRUE(file.Open(name, "ab"));
    EXPECT_TRUE(file.Write("de", 2));
  }  // the destructor closes
  TextFile file;
  ASSERT_TRUE(file.Open(name, "rb"));
  // "abc" followed by the appended "de" gives an end offset of 5, which shows that "ab" kept the
  // earlier bytes instead of truncating them.
  ASSERT_TRUE(file.Seek(0, TextFile::Origin::End));
  EXPECT_EQ(file.Tell(), 5);
  ASSERT_TRUE(file.Seek(1, TextFile::Origin::Begin));
  char buffer[8] = {};
  // Reading 4 bytes from offset 1 gives "bcde". The zeroed 8-byte buffer supplies the terminator
  // that std::string relies on.
  EXPECT_TRUE(file.Read(buffer, 4));
  EXPECT_EQ(std::string(buffer), "bcde");
  // At end of file a 1-byte read fails and sets kErrorHandleEof as the last error.
  EXPECT_FALSE(file.Read(buffer, 1));
  EXPECT_EQ(LastError(), kErrorHandleEof);
}

TEST_F(TextFileTest, FailuresCarryWindowsErrorCodes) {
  fs::create_directories(dir_ / "folder");
  struct Case {
    const char* name;
    std::u16string path;
    const char* mode;
    uint32_t error;
  } cases[] = {
      {"missing file", Path("missing.xml"), "rb", kErrorFileNotFound},
      {"missing folder", Path("nowhere/list.xml"), "rb", kErrorPathNotFound},
      {"directory read", Path("folder"), "rb", kErrorFileNotFound},
      {"directory write", Path("folder"), "wb", kErrorFileNotFound},
      {"empty name", u"", "rb", kErrorPathNotFound},
      {"bad mode", Path("x"), "r+", kErrorInvalidParameter},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextFile file;
    // Clearing the error first means a code left by an earlier case cannot satisfy the check.
    SetLastError(0);
    EXPECT_FALSE(file.Open(c.path, c.mode));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(LastError(), c.error);
  }
}

TEST(LastErrorTest, ErrnoMapsToWindowsNumbersWithTexts) {
  struct Case {
    int err;
    uint32_t code;
    const char16_t* text;
  } cases[] = {
      {ENOENT, 2, u"系统找不到指定的文件。"},
      {ENOTDIR, 3, u"系统找不到指定的路径。"},
      {EACCES, 5, u"拒绝访问。"},
      {ENOSPC, 112, u"磁盘空间不足。"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorFromErrno(c.err), c.code);
    EXPECT_EQ(SystemMessage(c.code), c.text);
  }
  SetLastErrorFromErrno(ECHILD);
  // An errno with no table entry is stored as kErrorFromErrnoBit OR'd with the raw errno, and it
  // still gets a non-empty message. A code that is not known at all, such as 99999, gets an empty
  // one.
  EXPECT_EQ(LastError(), kErrorFromErrnoBit | ECHILD);
  EXPECT_FALSE(SystemMessage(LastError()).empty());
  EXPECT_TRUE(SystemMessage(99999).empty());
}

TEST(LastErrorTest, IsPerThread) {
  SetLastError(5);
  uint32_t seen = 1;
  // The new thread reads 0 although the main thread set 5, and the main thread still reads 5
  // afterwards.
  std::thread([&] { seen = LastError(); }).join();
  EXPECT_EQ(seen, 0u);
  EXPECT_EQ(LastError(), 5u);
}

}  // namespace
}  // namespace platform
