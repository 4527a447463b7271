#pragma once
// The engine's inner operations on libtorrent types. Private to the engine
// and its tests: nothing outside engine/ includes libtorrent.
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include <libtorrent/session.hpp>
#include <libtorrent/settings_pack.hpp>
#include <libtorrent/torrent_handle.hpp>

#include "engine/DownloadStatus.h"

// Task ids to torrent handles. Inserted by the worker, read from the UI
// thread; the lock keeps the two apart.
class TaskTable {
 public:
  // Keeps an existing entry for the id; false then.
  bool Insert(int taskId, const lt::torrent_handle& handle);
  // A copy of the id's handle, or an empty (invalid) handle.
  lt::torrent_handle Find(int taskId) const;
  // Copies of every handle in id order.
  std::map<int, lt::torrent_handle> Snapshot() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::map<int, lt::torrent_handle> tasks_;
};
extern TaskTable g_taskTable;

// Fast-resume requests made and not yet answered in the running session
// (the pause toggles' and the stop phase's alike). The stop phase waits for
// all of them, so the newest resume data is the one that ends up on disk.
extern std::atomic<int> g_pendingResumeRequests;

// Loads the metainfo file and adds the torrent to the session, paused and
// auto-managed, with its fast-resume file when that is usable, and enters it
// in g_taskTable. False when the file cannot be loaded or the add fails.
bool AddTorrentTask(lt::session& session, const std::string& torrentPath, const std::string& saveFolder,
                    float shareRatio, int storageMode, int uploadLimit, int downloadLimit, int taskId);

lt::torrent_handle FindTorrentHandle(int taskId);

// One pass's look at a task: its status record, and whether the library has
// stopped downloading it for an error: the error's text when the torrent
// carries one, or writesFailed when the library only holds the torrent back
// after failed writes (a full disk), which it does without an error.
struct TaskSnapshot {
  DownloadStatus status;
  std::string error;
  bool writesFailed = false;
};
TaskSnapshot SnapshotTask(int taskId);

// The library's torrent state (0 to 7) as the status record's state.
int MapTorrentState(int libraryState);

// "<folder>/<name>.resume", backslashes written as slashes, no second
// separator after a folder that ends with one (or with a drive's colon).
std::string ResumeFilePath(const std::string& saveFolder, const std::string& torrentName);

// Asks the torrent for fast-resume data and counts the request. False when
// the handle refused (stale or closing).
bool RequestResumeData(const lt::torrent_handle& handle);

// Benchmark hook: called with the session's settings before the session is
// made, to measure what a setting changes. Empty in the program.
void SetSessionSettingsHook(std::function<void(lt::settings_pack&)> hook);

// Test hook: forgets the tasks, the stop request, the name and the count.
void ResetEngineForTesting();
