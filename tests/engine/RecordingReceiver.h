#pragma once
// Stands in for the main window: records what the engine posts, in order,
// and lets a test react to each message on the posting thread.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/DownloadStatus.h"
#include "platform/win/MainWindowPost.h"

class RecordingReceiver : public platform::MainWindowReceiver {
 public:
  RecordingReceiver() { platform::SetMainWindowReceiver(this); }
  ~RecordingReceiver() override { platform::SetMainWindowReceiver(nullptr); }

  // Called for each message on the engine's thread; it may call
  // RequestDownloadStop, not PostToMainWindow.
  std::function<void(const platform::PostedMessage&)> onPost;

  bool Post(platform::PostedMessage message) override {
    if (onPost) onPost(message);
    std::lock_guard lock(mutex_);
    messages_.push_back(std::move(message));
    changed_.notify_all();
    return true;
  }

  std::vector<unsigned> Ids() const {
    std::lock_guard lock(mutex_);
    std::vector<unsigned> ids;
    for (const auto& m : messages_) ids.push_back(m.id);
    return ids;
  }
  std::vector<DownloadStatus> Statuses() const {
    std::lock_guard lock(mutex_);
    std::vector<DownloadStatus> records;
    for (const auto& m : messages_)
      if (m.id == WM_DOWNLOAD_STATUS) records.push_back(std::any_cast<DownloadStatus>(m.payload));
    return records;
  }
  void ForEach(const std::function<void(const platform::PostedMessage&)>& visit) const {
    std::lock_guard lock(mutex_);
    for (const auto& m : messages_) visit(m);
  }
  int Count(unsigned id) const {
    int n = 0;
    for (unsigned i : Ids()) n += i == id;
    return n;
  }
  // Waits until a status record satisfies pred; false after the time-out.
  bool WaitForStatus(const std::function<bool(const DownloadStatus&)>& pred, std::chrono::seconds timeout) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] {
      for (const auto& m : messages_)
        if (m.id == WM_DOWNLOAD_STATUS && pred(std::any_cast<const DownloadStatus&>(m.payload))) return true;
      return false;
    });
  }
  // Waits until `more` further status records have arrived; false after the
  // time-out.
  bool WaitForMoreStatuses(size_t more, std::chrono::seconds timeout) {
    std::unique_lock lock(mutex_);
    const size_t target = StatusCountLocked() + more;
    return changed_.wait_for(lock, timeout, [&] { return StatusCountLocked() >= target; });
  }
  DownloadStatus Last() const {
    const auto records = Statuses();
    return records.empty() ? DownloadStatus{} : records.back();
  }

 private:
  size_t StatusCountLocked() const {
    size_t n = 0;
    for (const auto& m : messages_) n += m.id == WM_DOWNLOAD_STATUS;
    return n;
  }

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<platform::PostedMessage> messages_;
};
