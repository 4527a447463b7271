#pragma once
// The status record the engine posts to the main window twice a second.
#include <cstdint>

#include "platform/win/MainWindowPost.h"

struct DownloadStatus {
  int64_t downloadRate = 0;  // bytes per second, payload and protocol together
  int64_t bytesDone = 0;     // bytesTotal times progress, truncated (check progress while checking)
  int64_t bytesTotal = 0;    // total size of the torrent's files
  int32_t state = 0;         // 0 other, 1 checking files, 2 downloading, 3 finished or seeding

  friend bool operator==(const DownloadStatus&, const DownloadStatus&) = default;
};

// Messages from the engine to the application's main window.
// Payload: none. The download was stopped before it finished; its
// fast-resume data is on disk.
constexpr unsigned WM_DOWNLOAD_ABORTED = platform::WM_USER + 101;
// Payload: a DownloadStatus by value, once per pass of the status loop.
constexpr unsigned WM_DOWNLOAD_STATUS = platform::WM_USER + 102;
// Payload: a std::u16string, the library's text for an error that stopped
// the torrent (a full disk, a file it cannot write). The download has ended
// and its fast-resume data is on disk; no WM_DOWNLOAD_ABORTED follows.
constexpr unsigned WM_DOWNLOAD_ERROR = platform::WM_USER + 103;
