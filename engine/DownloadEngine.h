#pragma once
// The torrent download engine: one session, one task, driven from the
// download worker thread. No libtorrent type appears here.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DownloadStatus.h"

// Set once by RequestDownloadStop and never cleared; read by the status loop.
extern std::atomic<bool> g_stopDownload;

// The name of the added torrent (UTF-8, as the metainfo file gives it),
// written by the worker when the torrent is loaded. Read it after the
// download finished to build the installer's path.
class TorrentName {
 public:
  std::string Get() const;
  void Set(std::string name);

 private:
  mutable std::mutex mutex_;
  std::string name_;
};
extern TorrentName g_torrentName;

// Runs one download on the calling (worker) thread: sets up the session, adds
// the torrent at torrentPath with its fast-resume file, posts
// WM_DOWNLOAD_STATUS every 500 ms until the task is finished (noticed at
// once, its record posted then), a stop is requested, or the library stops
// the torrent for an error (a full disk, a file it cannot write); then writes
// the newest fast-resume data of each task once, posts WM_DOWNLOAD_ABORTED
// after a stop or WM_DOWNLOAD_ERROR after an error (nothing after a finished
// download), empties the task table and closes the session. False when the
// torrent could not be added (nothing posted); true after a full run.
bool RunDownloadSession(std::u16string_view torrentPath, std::u16string_view saveFolder, int taskId);

// True when torrentPath is a plain file that holds no metainfo the engine can
// add (cut off, an error page, another kind of file, or unreadable). False
// for a good metainfo file, a missing file and anything but a plain file.
bool IsUnusableTorrentFile(std::u16string_view torrentPath);

// Asks a running download to stop; the status loop wakes for it at once.
// UI thread (or a signal-handling thread).
void RequestDownloadStop();

// A snapshot of the task's status; all zero for an unknown task id.
DownloadStatus GetDownloadStatus(int taskId);

// Pauses a running task (taking it out of automatic management) or hands a
// paused one back to automatic management, and asks for fast-resume data.
// False when the task has no live torrent, and from the moment the stop
// phase begins (the stop phase saves the newest state itself). Any thread
// (the UI thread calls it while the worker may be closing the session).
bool ToggleTorrentPause(int taskId);

// Reads a whole file of at most 5,000,000 bytes. 0 read, -1 cannot open or
// size it, -2 larger than the limit, -3 short read or read error.
int ReadBytesFromFile(const std::string& path, std::vector<char>& bytes);

// Replaces the file with the bytes: written to a temporary file in the same
// folder (a short name of its own, ".resume-<hash of the target's name>-"
// and six random characters, whatever the target's length), synced, renamed
// into place, and the folder synced, so readers see the old or the new
// content, never a mix. This target's temporaries that an interrupted
// earlier write left in the folder are removed first; no other file is. 0 written, -1 cannot
// create, -3 short write or write error.
int WriteBytesToFile(const std::string& path, const std::vector<char>& bytes);
