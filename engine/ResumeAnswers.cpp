#include "engine/ResumeAnswers.h"

#include <exception>
#include <vector>

#include <libtorrent/alert_types.hpp>
#include <libtorrent/torrent_info.hpp>
#include <libtorrent/write_resume_data.hpp>

#include "engine/DownloadEngine.h"
#include "engine/TorrentTasks.h"

namespace {

std::string TorrentNameOf(const lt::torrent_handle& handle, const lt::add_torrent_params& params) {
  if (params.ti) return params.ti->name();
  try {
    if (const auto info = handle.torrent_file()) return info->name();
  } catch (const std::exception&) {
    // The torrent is gone; the answer may still carry its name.
  }
  return params.name;
}

}  // namespace

bool ResumeAnswers::Take(const lt::alert* alert) {
  if (const auto* saved = lt::alert_cast<lt::save_resume_data_alert>(alert)) {
    // The library answers in the order it was asked, so every answer is
    // newer than the ones before it.
    newest_[saved->handle] = saved->params;
    return saved->params.ti != nullptr;
  }
  if (lt::alert_cast<lt::save_resume_data_failed_alert>(alert)) return true;
  if (const auto* failed = lt::alert_cast<lt::file_error_alert>(alert); failed && fileError_.empty())
    fileError_ = failed->error.message() + ": " + failed->filename();
  return false;
}

void ResumeAnswers::WriteFiles() {
  for (auto& [handle, params] : newest_) {
    const std::string name = TorrentNameOf(handle, params);
    if (name.empty()) continue;
    params.ti.reset();  // the metainfo file holds it already
    const std::vector<char> bytes = lt::write_resume_data_buf(params);
    if (!bytes.empty()) WriteBytesToFile(ResumeFilePath(params.save_path, name), bytes);
  }
}
