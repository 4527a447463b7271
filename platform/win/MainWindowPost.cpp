#include "platform/win/MainWindowPost.h"

#include <mutex>

namespace platform {
namespace {

// The lock is held across Post so that removing a receiver waits for a post
// in flight: a receiver is never called after it was removed.
std::mutex g_receiverMutex;
MainWindowReceiver* g_receiver = nullptr;

}  // namespace

void SetMainWindowReceiver(MainWindowReceiver* receiver) {
  std::lock_guard lock(g_receiverMutex);
  g_receiver = receiver;
}

bool PostToMainWindow(PostedMessage message) {
  std::lock_guard lock(g_receiverMutex);
  return g_receiver != nullptr && g_receiver->Post(std::move(message));
}

}  // namespace platform
