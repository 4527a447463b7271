/*
 * Notify sets a flag under the mutex and WaitUntil waits on it, then clears it, so a Notify sent
 * before any wait still ends the next one.
 */
#include "engine/StatusLoopWake.h"

StatusLoopWake g_statusLoopWake;

void StatusLoopWake::Notify() {
  {
    std::lock_guard lock(mutex_);
    notified_ = true;
  }
  changed_.notify_all();
}

bool StatusLoopWake::WaitUntil(Clock::time_point deadline) {
  std::unique_lock lock(mutex_);
  const bool notified = changed_.wait_until(lock, deadline, [this] { return notified_; });
  notified_ = false;
  return notified;
}

void StatusLoopWake::Reset() {
  std::lock_guard lock(mutex_);
  notified_ = false;
}
