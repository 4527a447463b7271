#pragma once
// The status record the engine posts to the main window twice a second.
#include <cstdint>

#include "platform/win/MainWindowPost.h"

// What a download is doing, as the status record reports it. The numbers are
// the values other code stores and compares, so they never change.
enum class DownloadState : std::int32_t { Other = 0, CheckingFiles = 1, Downloading = 2, Finished = 3 };

struct DownloadStatus {
  int64_t downloadRate = 0;  // bytes per second, payload and protocol together
  int64_t bytesDone = 0;     // bytesTotal times progress, truncated (check progress while checking)
  int64_t bytesTotal = 0;    // total size of the torrent's files
  DownloadState state = DownloadState::Other;  // Finished covers seeding too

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
