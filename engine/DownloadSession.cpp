// The download session: set-up, the status loop and the stop phase.
#include <cerrno>
#include <chrono>
#include <functional>
#include <system_error>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <libtorrent/alert_types.hpp>
#include <libtorrent/fingerprint.hpp>
#include <libtorrent/session.hpp>
#include <libtorrent/session_params.hpp>
#include <libtorrent/settings_pack.hpp>
#include <libtorrent/write_resume_data.hpp>

#include "engine/DownloadEngine.h"
#include "engine/EngineSettings.h"
#include "engine/TorrentTasks.h"
#include "platform/text/Utf.h"

std::atomic<bool> g_stopDownload{false};

void RequestDownloadStop() { g_stopDownload = true; }

namespace {

std::function<void(lt::settings_pack&)> g_settingsHook;

// The categories the engine has always raised: everything but debug,
// progress, DHT and statistics notifications. Named one by one: the library
// has more categories today, and most of the new ones are verbose logs.
constexpr lt::alert_category_t kAlertMask =
    lt::alert_category::error | lt::alert_category::peer | lt::alert_category::port_mapping |
    lt::alert_category::storage | lt::alert_category::tracker | lt::alert_category::status |
    lt::alert_category::ip_block | lt::alert_category::performance_warning;

lt::settings_pack SessionSettings() {
  lt::settings_pack pack;
  pack.set_str(lt::settings_pack::user_agent, std::string(kUserAgent));
  pack.set_str(lt::settings_pack::peer_fingerprint,
               lt::generate_fingerprint(std::string(kFingerprintName), kFingerprintVersion[0],
                                        kFingerprintVersion[1], kFingerprintVersion[2], kFingerprintVersion[3]));
  pack.set_int(lt::settings_pack::alert_mask, kAlertMask);
  // Upload slots by upload rate rather than a fixed count.
  pack.set_int(lt::settings_pack::choking_algorithm, lt::settings_pack::rate_based_choker);
  pack.set_bool(lt::settings_pack::use_dht_as_fallback, false);
  pack.set_str(lt::settings_pack::dht_bootstrap_nodes, std::string(kDhtRouters));
  pack.set_bool(lt::settings_pack::enable_dht, true);
  pack.set_bool(lt::settings_pack::enable_lsd, true);
  pack.set_bool(lt::settings_pack::enable_natpmp, true);
  pack.set_bool(lt::settings_pack::enable_upnp, true);
  // The port range 6881-6891: the first port, then up to ten more tries.
  const std::string host = g_listenInterface.empty() ? "0.0.0.0" : std::string(g_listenInterface);
  std::string interfaces = host + ":" + std::to_string(g_listenPort);
  if (g_listenInterface.empty()) interfaces += ",[::]:" + std::to_string(g_listenPort);
  pack.set_str(lt::settings_pack::listen_interfaces, interfaces);
  pack.set_int(lt::settings_pack::max_retry_port_bind, 10);
  if (g_settingsHook) g_settingsHook(pack);
  return pack;
}

void WriteResumeFile(const lt::save_resume_data_alert& alert) {
  const std::vector<char> bytes = lt::write_resume_data_buf(alert.params);
  if (bytes.empty()) return;
  std::string name = alert.params.name;
  if (const auto info = alert.params.ti) name = info->name();
  WriteBytesToFile(ResumeFilePath(alert.params.save_path, name), bytes);
}

// Waits for the answers to every fast-resume request of this session, the
// pause toggles' included, and writes each in the order the library gave
// them, so the newest data is the last written. A 30-second wait without any
// notification gives up on the rest. Returns the text of the first file
// error met on the way (empty when there was none).
std::string DrainResumeAnswers(lt::session& session) {
  std::string fileError;
  std::vector<lt::alert*> alerts;
  while (g_pendingResumeRequests > 0) {
    if (session.wait_for_alert(std::chrono::seconds(kResumeAlertWaitSeconds)) == nullptr) break;
    session.pop_alerts(&alerts);
    for (lt::alert* a : alerts) {
      if (const auto* saved = lt::alert_cast<lt::save_resume_data_alert>(a)) {
        --g_pendingResumeRequests;
        WriteResumeFile(*saved);
      } else if (lt::alert_cast<lt::save_resume_data_failed_alert>(a)) {
        --g_pendingResumeRequests;
      } else if (const auto* failed = lt::alert_cast<lt::file_error_alert>(a); failed && fileError.empty()) {
        fileError = failed->error.message() + ": " + failed->filename();
      }
    }
  }
  return fileError;
}

// Pauses the session, asks every live task for fast-resume data and writes
// the answers. Returns the first file error the library reported.
std::string StopPhase(lt::session& session) {
  session.pause();
  for (const auto& [id, handle] : g_taskTable.Snapshot()) {
    if (handle.is_valid() && handle.torrent_file()) RequestResumeData(handle);
  }
  return DrainResumeAnswers(session);
}

enum class LoopEnd { Finished, Stopped, Failed };

LoopEnd StatusLoop(int taskId, std::string& error) {
  while (!g_stopDownload) {
    TaskSnapshot snapshot = SnapshotTask(taskId);
    platform::PostToMainWindow({WM_DOWNLOAD_STATUS, snapshot.status});
    if (snapshot.status.state == 3) return LoopEnd::Finished;
    if (!snapshot.error.empty() || snapshot.writesFailed) {
      // A torrent the library stopped for an error would otherwise look
      // like a live download for ever.
      error = std::move(snapshot.error);
      return LoopEnd::Failed;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kStatusIntervalMs));
  }
  return LoopEnd::Stopped;
}

}  // namespace

bool RunDownloadSession(std::u16string_view torrentPath, std::u16string_view saveFolder, int taskId) {
  const std::string torrent = platform::Utf16ToUtf8(torrentPath);
  const std::string folder = platform::Utf16ToUtf8(saveFolder);
  g_pendingResumeRequests = 0;

  std::unique_ptr<lt::session> session;
  try {
    lt::session_params params(SessionSettings());  // default plugins and features
    session = std::make_unique<lt::session>(std::move(params));
  } catch (const std::exception&) {
    return false;
  }
  if (!AddTorrentTask(*session, torrent, folder, g_shareRatio, g_storageMode, g_uploadLimit, g_downloadLimit,
                      taskId))
    return false;

  std::string error;
  const LoopEnd end = StatusLoop(taskId, error);
  std::string fileError;
  try {
    fileError = StopPhase(*session);
  } catch (const std::exception&) {
    // Nothing more can be saved; the download still ends properly.
  }
  if (end == LoopEnd::Failed) {
    if (error.empty()) error = fileError;
    if (error.empty()) error = std::generic_category().message(ENOSPC);
    platform::PostToMainWindow({WM_DOWNLOAD_ERROR, platform::Utf8ToUtf16(error)});
  } else if (end == LoopEnd::Stopped) {
    platform::PostToMainWindow({WM_DOWNLOAD_ABORTED, {}});
  }
  session.reset();
  return true;
}

void SetSessionSettingsHook(std::function<void(lt::settings_pack&)> hook) { g_settingsHook = std::move(hook); }
