#pragma once
// Driving the UI thread's event loop from a test, with a bound instead of a
// timed assertion: the loop runs until a condition holds or the limit passes,
// and the caller asserts on the condition, never on how long it took.
#include <chrono>
#include <functional>

namespace testsupport {

// Runs the calling thread's Qt event loop until done() returns true or limit
// has passed. Returns whether done() became true. done() is checked before
// the first event and at least every few milliseconds, so it may also watch
// state that another thread sets. Call on the UI thread.
// The default limit is for pure UI events (a posted message, a timer of the
// UI thread). A wait on real I/O (an HTTP fetch, a download, a worker's
// file work) names a generous limit of its own: a loaded machine can be ten
// times slower.
bool PumpUntil(const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(10));

// Runs the calling thread's Qt event loop until a timer of duration, started
// now, has fired. Timers fire in the order they fall due, so every timer
// already running that falls due clearly sooner (Qt may move a coarse timer
// by up to 5%) has fired by then, however slow the machine: for checking
// that something did NOT happen once its delay was over. Call on the UI
// thread.
void PumpFor(std::chrono::milliseconds duration);

}  // namespace testsupport
