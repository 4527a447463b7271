#pragma once
// Posting to the application's main window from any thread. This header
// carries no Qt: the engine includes it. The window layer installs the
// receiver that queues messages to the UI thread; tests and console
// programs install one of their own.
#include <any>

namespace platform {

// First number free for the application's own window messages.
constexpr unsigned WM_USER = 0x0400;

// One message for the main window: its number and a payload carried by
// value, so the receiver gets it whole whatever happens on the sender's side.
struct PostedMessage {
  unsigned id = 0;
  std::any payload;
};

// Accepts posted messages. Post runs on the posting thread, must not block
// for long and must not call back into PostToMainWindow.
class MainWindowReceiver {
 public:
  virtual ~MainWindowReceiver() = default;
  // False when the message cannot be delivered (it is dropped).
  virtual bool Post(PostedMessage message) = 0;
};

// Installs the receiver of PostToMainWindow; nullptr removes it. Once this
// returns, the previous receiver is no longer called. Any thread.
void SetMainWindowReceiver(MainWindowReceiver* receiver);

// Posts a message to the application's main window. Any thread. False, and
// the message dropped, when there is no main window or it refused it.
bool PostToMainWindow(PostedMessage message);

}  // namespace platform
