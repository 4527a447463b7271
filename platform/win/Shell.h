#pragma once
// Message boxes, the folder picker and opening URLs and files, behind one
// interface: the program uses the Qt implementation, tests a scripted one.
#include <optional>
#include <string>
#include <string_view>

#include "platform/win/WindowTypes.h"

namespace platform::win {

class Window;

enum class MessageBoxButtons { Ok, YesNo };
enum class MessageBoxIcon { None, Exclamation };

struct MessageBoxRequest {
  std::u16string text;
  std::u16string caption;
  MessageBoxButtons buttons = MessageBoxButtons::Ok;
  MessageBoxIcon icon = MessageBoxIcon::None;
  friend bool operator==(const MessageBoxRequest&, const MessageBoxRequest&) = default;
};

class Shell {
 public:
  virtual ~Shell() = default;
  // A modal message box over owner's window (nullptr: none); the answer is
  // IDOK, IDYES or IDNO. UI thread.
  virtual int MessageBox(Window* owner, const MessageBoxRequest& request) = 0;
  // The folder picker; nullopt when the user cancels. UI thread.
  virtual std::optional<std::u16string> BrowseForFolder(Window* owner, std::u16string_view title) = 0;
  // Opens an http or https URL with the desktop's handler; false for any
  // other scheme or when nothing could open it.
  virtual bool OpenUrl(std::u16string_view url, bool minimized) = 0;
  // Opens a file: an executable file starts with directory as its working
  // directory, any other file goes to the desktop's opener. False on failure.
  virtual bool OpenFile(std::u16string_view file, std::u16string_view directory) = 0;
};

// The shell in use: the Qt one unless a test installed another.
Shell& CurrentShell();
// Installs a shell (nullptr restores the Qt one). UI thread, before use.
void SetShell(Shell* shell);

// Shows a message box from any thread: it runs on the UI thread while the
// caller waits. When the UI is gone the box is not shown and the answer is
// IDOK for an OK box and IDNO for a Yes/No box.
int ShowMessageBox(Window* owner, const MessageBoxRequest& request);

}  // namespace platform::win
