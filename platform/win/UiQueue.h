#pragma once
// The queue from any thread to the UI thread. It carries the messages posted
// to the application's main window (PostToMainWindow), each delivered whole
// and in order to the open handler, and the blocking calls of worker threads.
// While closed (no main window) posts are refused and blocking calls return
// without running; closing drops what is still queued.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/win/MainWindowPost.h"

namespace platform::win {

class UiQueue final : public platform::MainWindowReceiver {
 public:
  using Handler = std::function<void(const platform::PostedMessage&)>;

  // UI thread (a QCoreApplication must exist). Installs the queue as the
  // receiver of PostToMainWindow; closed until Open.
  UiQueue();
  // Closes the queue and removes it as the receiver.
  ~UiQueue() override;

  // UI thread: deliveries go to handler from now on.
  void Open(Handler handler);
  // UI thread: refuses posts, drops queued messages, answers waiting calls.
  void Close();
  bool IsOpen() const;

  // Any thread. False, and the message dropped, while closed.
  bool Post(platform::PostedMessage message) override;
  // Any thread: runs f on the UI thread while the caller waits (directly on
  // the UI thread). False when f did not run because the queue is or became
  // closed.
  bool Call(const std::function<void()>& f);
  // Any thread: how many callers of Call from other threads are queued and
  // waiting now. For tests that must know a call is waiting.
  std::size_t WaitingCalls() const { return waitingCalls_.load(); }

  struct Sink;

 private:
  mutable std::mutex mutex_;
  std::atomic<std::size_t> waitingCalls_{0};
  bool open_ = false;
  Handler handler_;
  std::unique_ptr<Sink> sink_;
};

}  // namespace platform::win
