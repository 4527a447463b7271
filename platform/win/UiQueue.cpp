/*
 * Carries messages and blocking calls from any thread to the UI thread through Qt's posted-event
 * queue. Post and Call each wrap their payload in a private event aimed at the Sink. The Sink
 * hands messages to the handler set by Open and runs calls. A blocking caller waits on a shared
 * CallState that the CallEvent destructor completes, so the caller is released both after delivery
 * and when Close removes undelivered events. mutex_ guards open_ and handler_ and is held while
 * posting, so nothing is posted once Close has cleared the flag.
 */
#include "platform/win/UiQueue.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>

namespace platform::win {
namespace {

// Registered once at static initialisation; the two distinct types let Sink::event tell messages
// from calls.
const QEvent::Type kMessageEvent = static_cast<QEvent::Type>(QEvent::registerEventType());
const QEvent::Type kCallEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

struct MessageEvent final : QEvent {
  explicit MessageEvent(platform::PostedMessage m) : QEvent(kMessageEvent), message(std::move(m)) {}
  platform::PostedMessage message;
};

// The waiting side of a blocking call.
struct CallState {
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  bool ran = false;
};

// Qt deletes a queued event that is never delivered (the queue closed): its
// destructor then releases the caller with "did not run".
struct CallEvent final : QEvent {
  CallEvent(std::function<void()> f, std::shared_ptr<CallState> s)
      : QEvent(kCallEvent), function(std::move(f)), state(std::move(s)) {}
  // Runs when Qt deletes the event, either after delivery or when Close removes it undelivered;
  // ran is true only in the first case.
  ~CallEvent() override {
    std::lock_guard lock(state->mutex);
    state->finished = true;
    state->ran = ran;
    state->done.notify_all();
  }
  std::function<void()> function;
  std::shared_ptr<CallState> state;
  bool ran = false;
};

bool OnUiThread() {
  auto* app = QCoreApplication::instance();
  return app != nullptr && QThread::currentThread() == app->thread();
}

}  // namespace

struct UiQueue::Sink final : QObject {
  explicit Sink(UiQueue& q) : queue(q) {}
  bool event(QEvent* e) override {
    if (e->type() == kMessageEvent) {
      Handler handler;
      {
        std::lock_guard lock(queue.mutex_);
        // The handler is copied under the lock and called outside it, so the handler may itself
        // call Open, Close or Post without deadlocking on mutex_.
        handler = queue.handler_;
      }
      if (handler) handler(static_cast<MessageEvent*>(e)->message);
      return true;
    }
    if (e->type() == kCallEvent) {
      auto* call = static_cast<CallEvent*>(e);
      call->function();
      call->ran = true;
      return true;
    }
    return QObject::event(e);
  }
  UiQueue& queue;
};

UiQueue::UiQueue() : sink_(std::make_unique<Sink>(*this)) { platform::SetMainWindowReceiver(this); }

UiQueue::~UiQueue() {
  platform::SetMainWindowReceiver(nullptr);
  Close();
}

void UiQueue::Open(Handler handler) {
  std::lock_guard lock(mutex_);
  handler_ = std::move(handler);
  open_ = true;
}

void UiQueue::Close() {
  {
    std::lock_guard lock(mutex_);
    open_ = false;
    handler_ = nullptr;
  }
  // Nothing can be queued any more; what is queued is deleted here, which
  // releases the waiting callers.
  QCoreApplication::removePostedEvents(sink_.get());
}

bool UiQueue::IsOpen() const {
  std::lock_guard lock(mutex_);
  return open_;
}

bool UiQueue::Post(platform::PostedMessage message) {
  std::lock_guard lock(mutex_);
  if (!open_) return false;
  QCoreApplication::postEvent(sink_.get(), new MessageEvent(std::move(message)));
  return true;
}

bool UiQueue::Call(const std::function<void()>& f) {
  // On the UI thread f runs at once, even while closed, since waiting for the UI thread from the
  // UI thread would never end.
  if (OnUiThread()) {
    f();
    return true;
  }
  auto state = std::make_shared<CallState>();
  {
    std::lock_guard lock(mutex_);
    if (!open_) return false;
    QCoreApplication::postEvent(sink_.get(), new CallEvent(f, state));
    // Counted while mutex_ is still held, so WaitingCalls already includes this caller before it
    // starts to wait.
    ++waitingCalls_;
  }
  std::unique_lock lock(state->mutex);
  state->done.wait(lock, [&] { return state->finished; });
  // Decremented only after the event's destructor has released the caller.
  --waitingCalls_;
  return state->ran;
}

}  // namespace platform::win
