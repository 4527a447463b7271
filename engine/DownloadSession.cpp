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
#include <libtorrent/posix_disk_io.hpp>
#include <libtorrent/session.hpp>
#include <libtorrent/session_params.hpp>
#include <libtorrent/settings_pack.hpp>

#include "engine/DownloadEngine.h"
#include "engine/EngineSettings.h"
#include "engine/ResumeAnswers.h"
#include "engine/StatusLoopWake.h"
#include "engine/TorrentTasks.h"
#include "platform/text/Utf.h"

std::atomic<bool> g_stopDownload{false};

void RequestDownloadStop() {
  g_stopDownload = true;
  g_statusLoopWake.Notify();
}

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
  // Peers are dialled over TCP only. The library's uTP stream starts slowly
  // and, on a fast path, tops out far below TCP (12-15 MB/s on loopback),
  // and a dial to a peer that does not speak uTP waits seconds for a time-out
  // before the TCP attempt. Peers that dial us over uTP are still accepted.
  pack.set_bool(lt::settings_pack::enable_outgoing_utp, false);
  if (g_settingsHook) g_settingsHook(pack);
  return pack;
}

// Takes every notification already queued off the queue, without waiting;
// returns how many of them answer the stop phase's own requests.
int TakeQueued(lt::session& session, ResumeAnswers& answers) {
  std::vector<lt::alert*> alerts;
  session.pop_alerts(&alerts);
  int own = 0;
  for (const lt::alert* a : alerts) own += answers.Take(a) ? 1 : 0;
  return own;
}

// Waits for the answers to the stop phase's own requests. The answers to
// earlier pause toggles come out first (the library answers in order) and
// are kept only until a newer one arrives. A 30-second wait without any
// notification gives up on the rest.
void AwaitOwnAnswers(lt::session& session, int requests, ResumeAnswers& answers) {
  while (requests > 0) {
    if (session.wait_for_alert(std::chrono::seconds(kResumeAlertWaitSeconds)) == nullptr) return;
    requests -= TakeQueued(session, answers);
  }
}

// Closes the task table to pause toggles, pauses the session, asks every
// live task for fast-resume data and writes the newest answer of each once.
// Returns the first file error the library reported.
std::string StopPhase(lt::session& session) {
  g_taskTable.BeginStop();
  session.pause();
  ResumeAnswers answers;
  // What piled up during the download goes first, so that the queue has
  // room for the answers: the library drops notifications it cannot queue.
  // None of them can answer a request not made yet.
  TakeQueued(session, answers);
  int requests = 0;
  for (const auto& [id, handle] : g_taskTable.Snapshot()) {
    try {
      if (!handle.is_valid() || !handle.torrent_file()) continue;
      handle.save_resume_data(lt::torrent_handle::flush_disk_cache | lt::torrent_handle::save_info_dict);
      ++requests;
    } catch (const std::exception&) {
      // A stale handle: nothing to save for it.
    }
  }
  AwaitOwnAnswers(session, requests, answers);
  answers.WriteFiles();
  return answers.FileError();
}

enum class LoopEnd { Finished, Stopped, Failed };

LoopEnd StatusLoop(int taskId, std::string& error) {
  while (!g_stopDownload) {
    TaskSnapshot snapshot = SnapshotTask(taskId);
    platform::PostToMainWindow({WM_DOWNLOAD_STATUS, snapshot.status});
    if (snapshot.status.state == DownloadState::Finished) return LoopEnd::Finished;
    if (!snapshot.error.empty() || snapshot.writesFailed) {
      // A torrent the library stopped for an error would otherwise look
      // like a live download for ever.
      error = std::move(snapshot.error);
      return LoopEnd::Failed;
    }
    // Woken early when the torrent finishes or a stop is requested.
    g_statusLoopWake.WaitUntil(StatusLoopWake::Clock::now() + std::chrono::milliseconds(kStatusIntervalMs));
  }
  return LoopEnd::Stopped;
}

}  // namespace

bool RunDownloadSession(std::u16string_view torrentPath, std::u16string_view saveFolder, int taskId) {
  const std::string torrent = platform::Utf16ToUtf8(torrentPath);
  const std::string folder = platform::Utf16ToUtf8(saveFolder);
  g_statusLoopWake.Reset();

  std::unique_ptr<lt::session> session;
  try {
    lt::session_params params(SessionSettings());  // default plugins and features
    // Plain reads and writes instead of memory-mapped files: with mapped
    // files every written page of the payload stays in the process's
    // resident set, so the memory use grows with the game; here it stays
    // small whatever the size, and a write error arrives as an error code
    // rather than a fault in a mapped page.
    params.disk_io_constructor = lt::posix_disk_io_constructor;
    session = std::make_unique<lt::session>(std::move(params));
  } catch (const std::exception&) {
    return false;
  }
  if (!AddTorrentTask(*session, torrent, folder, g_shareRatio, g_storageMode, g_uploadLimit, g_downloadLimit,
                      taskId)) {
    g_taskTable.Clear();
    return false;
  }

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
  // No handle of this session may outlive it in the table.
  g_taskTable.Clear();
  session.reset();
  return true;
}

void SetSessionSettingsHook(std::function<void(lt::settings_pack&)> hook) { g_settingsHook = std::move(hook); }
