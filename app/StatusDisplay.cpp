// The progress screen's status display: each status record of the engine
// becomes the texts, the progress bar and, at completion, the button states.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>

#include "app/Ctavek_BTDownloadDlg.h"
#include "app/StatusTrace.h"
#include "platform/text/Utf.h"

namespace {

constexpr int kProgressMax = 1000;
constexpr const char* kUnits[] = {"KB", "MB", "GB", "TB"};

std::u16string Ascii(const char* text) { return platform::Utf8ToUtf16(text); }

// A button's window and its painted look, switched together.
void EnableButton(GdiplusButton& button, bool enable) {
  button.EnableWindow(enable);
  button.SetEnabledLook(enable);
}

// Progress in thousandths, counted in KiB so that no product overflows; a
// total under 1 KiB is counted in bytes.
int ProgressPosition(std::int64_t done, std::int64_t total) {
  if (total <= 0) return 0;
  std::int64_t position = 0;
  if (total / 1024 > 0) {
    position = (done / 1024) * kProgressMax / (total / 1024);
  } else {
    position = std::clamp<std::int64_t>(done, 0, total) * kProgressMax / total;
  }
  return static_cast<int>(std::clamp<std::int64_t>(position, 0, kProgressMax));
}

// Hours and minutes left at the current rate. The division is done in 64
// bits; a wait longer than 2^31 - 1 seconds (about 68 years) tells the user
// as little as a rate of 0 or 1 does, so both read "未知".
std::u16string RemainingTime(std::int64_t bytesLeft, std::int64_t rate) {
  if (rate <= 1) return u"未知";
  const std::int64_t seconds = bytesLeft / rate;
  if (seconds > std::numeric_limits<std::int32_t>::max()) return u"未知";
  char digits[64];
  std::snprintf(digits, sizeof digits, "%" PRId64 "|%" PRId64, seconds / 3600, seconds % 3600 / 60);
  const std::u16string both = Ascii(digits);
  const std::size_t bar = both.find(u'|');
  return both.substr(0, bar) + u"小时" + both.substr(bar + 1) + u"分钟";
}

}  // namespace

void Ctavek_BTDownloadDlg::FormatByteSize(std::int64_t value, std::u16string& text, bool sizeForm) {
  float number = static_cast<float>(value) * (1.0f / 1024.0f);
  std::size_t unit = 0;
  while (number >= 1024.0f && unit + 1 < std::size(kUnits)) {
    number /= 1024.0f;
    ++unit;
  }
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, sizeForm ? "%0.1f%s" : "%0.1f%s/s", static_cast<double>(number), kUnits[unit]);
  text = Ascii(buffer);
}

int Ctavek_BTDownloadDlg::OnDownloadStatus(const DownloadStatus& record) {
  // The finished record counts while paused too: it alone enables the
  // install button and ends `downloading`, which the exit question waits on.
  if (paused && record.state != DownloadState::Finished) return 0;
  switch (record.state) {
    case DownloadState::Finished:
      SetTextAndRepaint(statusStatic, u"下载完成");
      SetTextAndRepaint(sizeStatic, u"");
      SetTextAndRepaint(speedStatic, u"");
      progressBar.SetPos(kProgressMax);
      EnableButton(pauseButton, false);
      EnableButton(installButton, true);
      EndDownload();
      break;
    case DownloadState::Downloading: {
      const std::int64_t total = record.bytesTotal;
      const std::int64_t done = std::min(record.bytesDone, total);
      if (checkingShown) {
        SetTextAndRepaint(statusStatic, u"正在下载...");
        checkingShown = false;
      }
      std::u16string doneText, totalText, rateText;
      FormatByteSize(done, doneText, true);
      FormatByteSize(total, totalText, true);
      FormatByteSize(record.downloadRate, rateText, false);
      SetTextAndRepaint(sizeStatic, doneText + u"/" + totalText);
      progressBar.SetPos(ProgressPosition(done, total));
      SetTextAndRepaint(remainingStatic, RemainingTime(total - done, record.downloadRate));
      SetTextAndRepaint(speedStatic, rateText);
      break;
    }
    case DownloadState::CheckingFiles:
      SetTextAndRepaint(statusStatic, u"校验文件中");
      SetTextAndRepaint(sizeStatic, u"");
      progressBar.SetPos(ProgressPosition(record.bytesDone, record.bytesTotal));
      checkingShown = true;
      break;
    case DownloadState::Other:
      break;
  }
  TraceStatusTexts(*this);
  return 0;
}
