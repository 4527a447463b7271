#pragma once
// Cuts the status loop's 500 ms wait short when there is news it must act
// on at once: the torrent has finished, or a stop was requested. Without it
// a finished download would sit idle for up to half a second.
#include <chrono>
#include <condition_variable>
#include <mutex>

class StatusLoopWake {
 public:
  using Clock = std::chrono::steady_clock;

  // Wakes the waiting loop, or the next wait when none is waiting. Any
  // thread, the library's network thread included; never blocks for long.
  void Notify();
  // Returns at the deadline or as soon as Notify was called; true when
  // notified. Consumes the notification. Worker thread.
  bool WaitUntil(Clock::time_point deadline);
  // Forgets a notification that nobody waited for (a new run starts).
  void Reset();

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool notified_ = false;
};
extern StatusLoopWake g_statusLoopWake;
