// The progress screen's display of the engine's status records, and the
// size and rate texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "MainDialogHarness.h"

namespace downloadtest {
namespace {

// Sizes are always shown in KB or larger, rounded to one decimal: 500 bytes is 500/1024 = 0.488,
// so 0.5KB, and 123,456 bytes is 120.56, so 120.6KB. The third argument picks the size form; a
// rate adds "/s". TB is the last unit, so int64 max, about 2^63 / 2^40, comes out as 8388608.0TB.
TEST(FormatByteSize, WritesOneDecimalInPowersOf1024) {
  struct Case {
    const char* name;
    std::int64_t value;
    bool sizeForm;
    std::u16string text;
  } cases[] = {
      {"bytes are shown as KB", 500, true, u"0.5KB"},
      {"just under 1 MiB stays in KB", 1'048'575, true, u"1024.0KB"},
      {"1 MiB", 1'048'576, true, u"1.0MB"},
      {"4 GiB", std::int64_t{1} << 32, true, u"4.0GB"},
      {"a rate of 0", 0, false, u"0.0KB/s"},
      {"a rate", 123'456, false, u"120.6KB/s"},
      {"1024 TB stays in TB", std::int64_t{1} << 50, true, u"1024.0TB"},
      {"the largest value", std::numeric_limits<std::int64_t>::max(), true, u"8388608.0TB"},
  };
  for (const Case& c : cases) {
    std::u16string text;
    Ctavek_BTDownloadDlg::FormatByteSize(c.value, text, c.sizeForm);
    EXPECT_EQ(text, c.text) << c.name;
  }
}

// Designated initializers must follow the member order of DownloadStatus, so these four keep the
// order rate, done, total, state.
DownloadStatus Record(DownloadState state, std::int64_t done, std::int64_t total, std::int64_t rate) {
  return {.downloadRate = rate, .bytesDone = done, .bytesTotal = total, .state = state};
}

class StatusDisplayTest : public MainDialogTest {
 protected:
  // The progress screen in the middle of a download.
  void StartProgressScreen(bool paused) {
    // Each case calls this again on the same dialog. It sets every field the assertions read, so
    // one case's result cannot carry into the next.
    dialog->ShowProgressScreen();
    dialog->downloading = true;
    dialog->paused = paused;
    dialog->checkingShown = false;
    dialog->pauseButton.EnableWindow(true);
    dialog->pauseButton.SetEnabledLook(true);
    // The "-" marks a text the records never touched, as in the "another state" and paused cases.
    for (auto* text : {&dialog->sizeStatic, &dialog->speedStatic, &dialog->remainingStatic})
      text->SetWindowText(u"-");
    dialog->statusStatic.SetWindowText(paused ? u"下载暂停..." : u"正在下载...");
    dialog->progressBar.SetPos(0);
  }
};

// 4 * kGiB is 2^32, which overflows a 32-bit int but fits std::int64_t.
constexpr std::int64_t kGiB = std::int64_t{1} << 30;

TEST_F(StatusDisplayTest, TurnsRecordsIntoTextsProgressAndButtons) {
  using enum DownloadState;
  struct Case {
    const char* name;
    bool paused;
    std::vector<DownloadStatus> records;
    std::u16string status, sizes, rate, remaining;
    int position;
    // The two texts given after the sizes are the rate and the remaining time. The position counts
    // thousandths. By the expected values it is counted in whole KiB once the total reaches 1 KiB:
    // 1,000 of 60,000 bytes is 0 of 58 KiB, so position 0. A 1,000-byte total counts in bytes, so
    // 500 of 1,000 gives 500.
    bool finished;  // downloading cleared, pause disabled, install enabled
  } cases[] = {
      {"another state changes nothing", false, {Record(Other, 5, 10, 7)},
       u"正在下载...", u"-", u"-", u"-", 0, false},
      {"checking shows its text and the check's progress", false, {Record(CheckingFiles, 512 * 1024, 1024 * 1024, 0)},
       u"校验文件中", u"", u"-", u"-", 500, false},
      {"checking, then downloading: the text comes back once", false,
       {Record(CheckingFiles, 0, 4096, 0), Record(Downloading, 1024, 4096, 0)},
       u"正在下载...", u"1.0KB/4.0KB", u"0.0KB/s", u"未知", 250, false},
      {"4 GiB at rate 0", false, {Record(Downloading, 0, 4 * kGiB, 0)},
       u"正在下载...", u"0.0KB/4.0GB", u"0.0KB/s", u"未知", 0, false},
      {"done above total shows the total", false, {Record(Downloading, 3000, 2048, 1000)},
       u"正在下载...", u"2.0KB/2.0KB", u"1.0KB/s", u"0小时0分钟", 1000, false},
      {"rate 1 tells nothing", false, {Record(Downloading, 0, 7322, 1)},
       u"正在下载...", u"0.0KB/7.2KB", u"0.0KB/s", u"未知", 0, false},
      {"rate 2 with 7,322 bytes left is 3,661 s", false, {Record(Downloading, 0, 7322, 2)},
       u"正在下载...", u"0.0KB/7.2KB", u"0.0KB/s", u"1小时1分钟", 0, false},
      {"59 s left", false, {Record(Downloading, 1000, 60'000, 1000)},
       u"正在下载...", u"1.0KB/58.6KB", u"1.0KB/s", u"0小时0分钟", 0, false},
      {"a total under 1 KiB counts in bytes", false, {Record(Downloading, 500, 1000, 100)},
       u"正在下载...", u"0.5KB/1.0KB", u"0.1KB/s", u"0小时0分钟", 500, false},
      {"the longest wait shown: 2^31 - 1 s", false, {Record(Downloading, 0, 4 * kGiB - 2, 2)},
       u"正在下载...", u"0.0KB/4.0GB", u"0.0KB/s", u"596523小时14分钟", 0, false},
      {"a second more tells nothing: 4 GiB left at 2 B/s", false, {Record(Downloading, 0, 4 * kGiB, 2)},
       u"正在下载...", u"0.0KB/4.0GB", u"0.0KB/s", u"未知", 0, false},
      {"10 GiB left at 2 B/s", false, {Record(Downloading, 0, 10 * kGiB, 2)},
       u"正在下载...", u"0.0KB/10.0GB", u"0.0KB/s", u"未知", 0, false},
      {"the largest total at 2 B/s", false, {Record(Downloading, 0, std::numeric_limits<std::int64_t>::max(), 2)},
       u"正在下载...", u"0.0KB/8388608.0TB", u"0.0KB/s", u"未知", 0, false},
      {"the largest total at the largest rate", false,
       {Record(Downloading, 0, std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max())},
       u"正在下载...", u"0.0KB/8388608.0TB", u"8388608.0TB/s", u"0小时0分钟", 0, false},
      {"a record while paused changes nothing", true, {Record(Downloading, 2048, 4096, 100)},
       u"下载暂停...", u"-", u"-", u"-", 0, false},
      {"finished", false, {Record(Finished, 4096, 4096, 0)},
       u"下载完成", u"", u"", u"-", 1000, true},
      {"finished while paused still finishes", true, {Record(Finished, 4096, 4096, 0)},
       u"下载完成", u"", u"", u"-", 1000, true},
  };
  // The remaining time is (total - done) / rate, cut to hours and minutes. 7,322 / 2 = 3,661 s
  // gives 1 hour 1 minute. A rate of 1, or a result above 2^31 - 1 seconds, shows the unknown
  // text. (4 GiB - 2) / 2 = 2^31 - 1 s is 596,523 hours 14 minutes; 4 GiB / 2 is one second more
  // and is shown as unknown.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartProgressScreen(c.paused);
    // Records are fed in order, so a later record can undo an earlier one, as downloading does
    // after checking. Every record must return 0.
    for (const DownloadStatus& record : c.records) EXPECT_EQ(dialog->OnDownloadStatus(record), 0);
    EXPECT_EQ(dialog->statusStatic.GetWindowText(), c.status);
    EXPECT_EQ(dialog->sizeStatic.GetWindowText(), c.sizes);
    EXPECT_EQ(dialog->speedStatic.GetWindowText(), c.rate);
    EXPECT_EQ(dialog->remainingStatic.GetWindowText(), c.remaining);
    EXPECT_EQ(dialog->progressBar.GetPos(), c.position);
    // The finished state clears downloading even when the screen was paused. It also swaps which
    // of the pause and install buttons is enabled and which has the disabled look.
    EXPECT_EQ(dialog->downloading.load(), !c.finished);
    EXPECT_EQ(dialog->pauseButton.IsWindowEnabled(), !c.finished);
    EXPECT_EQ(dialog->pauseButton.HasDisabledLook(), c.finished);
    EXPECT_EQ(dialog->installButton.IsWindowEnabled(), c.finished);
    EXPECT_EQ(dialog->installButton.HasDisabledLook(), !c.finished);
  }
}

}  // namespace
}  // namespace downloadtest
