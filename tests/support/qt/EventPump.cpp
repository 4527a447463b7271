#include "tests/support/qt/EventPump.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace testsupport {

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  QElapsedTimer clock;
  clock.start();
  // Wakes the blocking wait below so that done() is looked at again even
  // when nothing else arrives (the state may change on another thread).
  QTimer tick;
  tick.start(std::chrono::milliseconds(5));
  while (!done()) {
    if (std::chrono::milliseconds(clock.elapsed()) >= limit) return done();
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
  return true;
}

void PumpFor(std::chrono::milliseconds duration) {
  bool fired = false;
  QTimer marker;
  marker.setSingleShot(true);
  marker.setTimerType(Qt::PreciseTimer);
  QObject::connect(&marker, &QTimer::timeout, [&fired] { fired = true; });
  marker.start(duration);
  // The marker always fires; the bound only keeps a blocked loop from
  // hanging the test.
  PumpUntil([&fired] { return fired; }, duration + std::chrono::seconds(10));
}

}  // namespace testsupport
