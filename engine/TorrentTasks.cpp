// The task table and the operations on one task of the session.
#include "engine/TorrentTasks.h"

#include <exception>
#include <filesystem>
#include <memory>

#include <libtorrent/add_torrent_params.hpp>
#include <libtorrent/extensions.hpp>
#include <libtorrent/read_resume_data.hpp>
#include <libtorrent/torrent_info.hpp>
#include <libtorrent/torrent_status.hpp>

#include "engine/DownloadEngine.h"
#include "engine/EngineSettings.h"
#include "engine/StatusLoopWake.h"
#include "platform/text/Utf.h"

TaskTable g_taskTable;
TorrentName g_torrentName;

bool TaskTable::Insert(int taskId, const lt::torrent_handle& handle) {
  std::lock_guard lock(mutex_);
  return tasks_.emplace(taskId, handle).second;
}

lt::torrent_handle TaskTable::Find(int taskId) const {
  std::lock_guard lock(mutex_);
  const auto it = tasks_.find(taskId);
  return it == tasks_.end() ? lt::torrent_handle() : it->second;
}

std::map<int, lt::torrent_handle> TaskTable::Snapshot() const {
  std::lock_guard lock(mutex_);
  return tasks_;
}

bool TaskTable::UseForToggle(int taskId, const std::function<bool(const lt::torrent_handle&)>& use) {
  std::lock_guard lock(mutex_);
  const auto it = tasks_.find(taskId);
  if (stopping_ || it == tasks_.end()) return false;
  return use(it->second);
}

void TaskTable::BeginStop() {
  std::lock_guard lock(mutex_);
  stopping_ = true;
}

void TaskTable::Clear() {
  std::lock_guard lock(mutex_);
  tasks_.clear();
  stopping_ = false;
}

std::string TorrentName::Get() const {
  std::lock_guard lock(mutex_);
  return name_;
}

void TorrentName::Set(std::string name) {
  std::lock_guard lock(mutex_);
  name_ = std::move(name);
}

namespace {

// Fast-resume data the library accepts for this torrent, or nothing. A file
// that does not parse, or that belongs to another torrent (the library would
// refuse the whole add), is ignored and the files are checked on disk.
bool LoadResumeData(const std::string& path, const lt::torrent_info& info, lt::add_torrent_params& params) {
  std::vector<char> bytes;
  if (ReadBytesFromFile(path, bytes) != 0) return false;
  lt::error_code ec;
  lt::add_torrent_params resumed = lt::read_resume_data(bytes, ec);
  if (ec) return false;
  if (resumed.info_hashes.has_v1() && resumed.info_hashes != info.info_hashes()) return false;
  params = std::move(resumed);
  return true;
}

// Tells the status loop the moment the torrent has all its pieces, so that
// completion is reported and acted on without waiting out the loop's sleep.
// Runs on the library's network thread.
class CompletionWatch final : public lt::torrent_plugin {
 public:
  void on_state(lt::torrent_status::state_t state) override {
    if (state == lt::torrent_status::finished || state == lt::torrent_status::seeding) g_statusLoopWake.Notify();
  }
};

void ConfigureTorrent(const lt::torrent_handle& handle, int uploadLimit, int downloadLimit) {
  handle.set_max_connections(g_maxConnections);
  handle.set_max_uploads(-1);
  handle.set_upload_limit(uploadLimit);
  handle.set_download_limit(downloadLimit);
}

}  // namespace

bool AddTorrentTask(lt::session& session, const std::string& torrentPath, const std::string& saveFolder,
                    float /*shareRatio: the library no longer has share ratios*/, int storageMode,
                    int uploadLimit, int downloadLimit, int taskId) {
  lt::error_code ec;
  auto info = std::make_shared<lt::torrent_info>(torrentPath, ec);
  if (ec) return false;
  g_torrentName.Set(info->name());

  // The parameters the engine always sets, over the resume file's or the
  // library's defaults.
  const auto withTask = [&](lt::add_torrent_params params) {
    params.ti = info;
    params.save_path = saveFolder;
    params.storage_mode = static_cast<lt::storage_mode_t>(storageMode);
    // Auto-managed but not paused: the session starts it the moment its
    // files are checked. Added paused, it would wait for the session's next
    // queue tick (half a second) before it even announced to a tracker. The
    // queue can still pause it later, as it can any auto-managed torrent.
    params.flags = (lt::torrent_flags::default_flags | lt::torrent_flags::auto_managed) &
                   ~(lt::torrent_flags::paused | lt::torrent_flags::duplicate_is_error);
    params.extensions.push_back(
        [](const lt::torrent_handle&, lt::client_data_t) { return std::make_shared<CompletionWatch>(); });
    return params;
  };
  lt::add_torrent_params resume;
  const bool resumed = LoadResumeData(ResumeFilePath(saveFolder, info->name()), *info, resume);
  lt::torrent_handle handle = session.add_torrent(withTask(std::move(resume)), ec);
  if (ec && resumed) {
    // The library can still refuse resume data it parsed; the download is
    // worth more than the saved state, so try once without it.
    ec.clear();
    handle = session.add_torrent(withTask({}), ec);
  }
  if (ec || !handle.is_valid()) return false;

  g_taskTable.Insert(taskId, handle);
  try {
    ConfigureTorrent(handle, uploadLimit, downloadLimit);
  } catch (const std::exception&) {
    // The torrent runs with the session's defaults.
  }
  return true;
}

bool IsUnusableTorrentFile(std::u16string_view torrentPath) {
  const std::string path = platform::Utf16ToUtf8(torrentPath);
  // Anything but a plain file (a folder in the way) was never the program's
  // copy, whatever the library makes of it.
  std::error_code fileError;
  if (!std::filesystem::is_regular_file(path, fileError)) return false;
  lt::error_code ec;
  try {
    const lt::torrent_info info(path, ec);
  } catch (const std::exception&) {
    return false;  // out of memory: nothing is known about the file
  }
  return bool(ec);
}

lt::torrent_handle FindTorrentHandle(int taskId) { return g_taskTable.Find(taskId); }

DownloadState MapTorrentState(int libraryState) {
  switch (libraryState) {
    case lt::torrent_status::checking_files: return DownloadState::CheckingFiles;
    case lt::torrent_status::downloading: return DownloadState::Downloading;
    case lt::torrent_status::finished:
    case lt::torrent_status::seeding: return DownloadState::Finished;
    default: return DownloadState::Other;
  }
}

TaskSnapshot SnapshotTask(int taskId) {
  TaskSnapshot snapshot;
  const lt::torrent_handle handle = FindTorrentHandle(taskId);
  if (!handle.is_valid()) return snapshot;
  try {
    const lt::torrent_status status = handle.status(lt::torrent_handle::query_torrent_file | lt::torrent_handle::query_save_path);
    const auto info = status.torrent_file.lock();
    DownloadStatus& record = snapshot.status;
    record.state = MapTorrentState(status.state);
    record.downloadRate = status.download_rate;
    record.bytesTotal = info ? info->total_size() : 0;
    record.bytesDone = static_cast<int64_t>(static_cast<double>(record.bytesTotal) * double(status.progress));
    if (status.errc) {
      snapshot.error = status.errc.message();
      const lt::file_index_t file = status.error_file;
      if (info && file >= lt::file_index_t{0} && file < info->files().end_file())
        snapshot.error += ": " + info->files().file_path(file, status.save_path);
    }
    // The engine never asks for upload mode; the library enters it when it
    // cannot write what it downloaded.
    snapshot.writesFailed = bool(status.flags & lt::torrent_flags::upload_mode);
  } catch (const std::exception&) {
    return TaskSnapshot{};
  }
  return snapshot;
}

DownloadStatus GetDownloadStatus(int taskId) { return SnapshotTask(taskId).status; }

namespace {

bool TogglePause(const lt::torrent_handle& handle) {
  // The worker may be closing the session meanwhile: every handle call can
  // throw then, and the toggle simply did not happen.
  try {
    if (!handle.is_valid()) return false;
    const lt::torrent_flags_t flags = handle.flags();
    if ((flags & lt::torrent_flags::auto_managed) || !(flags & lt::torrent_flags::paused)) {
      handle.unset_flags(lt::torrent_flags::auto_managed);
      handle.pause();
    } else {
      handle.set_flags(lt::torrent_flags::auto_managed);
    }
    // The answer stays in the library's queue; the stop phase drains it.
    handle.save_resume_data();
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

}  // namespace

bool ToggleTorrentPause(int taskId) { return g_taskTable.UseForToggle(taskId, TogglePause); }

void ResetEngineForTesting() {
  g_taskTable.Clear();
  g_stopDownload = false;
  g_torrentName.Set({});
  g_statusLoopWake.Reset();
}
