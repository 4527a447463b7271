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
// thread; the lock keeps the two apart. Once the stop phase has begun the
// table no longer lends its handles to pause toggles, so no new fast-resume
// request can come in while the stop phase waits for its answers.
class TaskTable {
 public:
  // Keeps an existing entry for the id; false then.
  bool Insert(int taskId, const lt::torrent_handle& handle);
  // A copy of the id's handle, or an empty (invalid) handle.
  lt::torrent_handle Find(int taskId) const;
  // Copies of every handle in id order.
  std::map<int, lt::torrent_handle> Snapshot() const;
  // Runs use with the id's handle while holding the table's lock, so that
  // BeginStop waits for it. False without calling it when the id is absent
  // or the stop phase has begun; otherwise use's result.
  bool UseForToggle(int taskId, const std::function<bool(const lt::torrent_handle&)>& use);
  // From now on UseForToggle refuses. Returns once a running use has ended.
  void BeginStop();
  // Forgets every entry and the stop (a run has ended).
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::map<int, lt::torrent_handle> tasks_;
  bool stopping_ = false;
};
extern TaskTable g_taskTable;

// Loads the metainfo file and adds the torrent to the session, auto-managed
// and not paused, with its fast-resume file when that is usable, and enters
// it in g_taskTable. False when the file cannot be loaded or the add fails.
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
DownloadState MapTorrentState(int libraryState);

// "<folder>/<name>.resume", backslashes written as slashes, no second
// separator after a folder that ends with one (or with a drive's colon).
std::string ResumeFilePath(const std::string& saveFolder, const std::string& torrentName);

// The start of the names WriteBytesToFile gives the temporaries of a target
// file name: ".resume-", eight hex digits of the name's hash and "-"; six
// random characters follow.
std::string ResumeTemporaryPrefix(const std::string& targetName);


// Benchmark hook: called with the session's settings before the session is
// made, to measure what a setting changes. Empty in the program.
void SetSessionSettingsHook(std::function<void(lt::settings_pack&)> hook);

// Test hook: forgets the tasks, the stop request and the name.
void ResetEngineForTesting();
