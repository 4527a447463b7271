#pragma once
// A shell for tests: answers come from queues, every call is recorded.
// Thread-safe.
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/win/Shell.h"

namespace platform::win {

class ScriptedShell final : public Shell {
 public:
  struct MessageBoxCall {
    Window* owner = nullptr;
    MessageBoxRequest request;
  };

  // Queued answers; an empty queue answers IDOK (OK box) or IDNO (Yes/No).
  // whileOpen, when given, runs before the box answers, as whatever happens
  // while a person reads it (the box is recorded first; other boxes may
  // open meanwhile).
  void QueueMessageBoxAnswer(int answer, std::function<void()> whileOpen = {});
  // Queued folder answers; an empty queue answers "cancelled".
  void QueueFolderAnswer(std::optional<std::u16string> folder);
  // The next OpenUrl/OpenFile results (default true).
  void SetOpenResult(bool result);

  std::vector<MessageBoxCall> MessageBoxes() const;
  std::vector<std::u16string> FolderTitles() const;
  std::vector<std::u16string> OpenedUrls() const;
  // Opened files as (file, directory).
  std::vector<std::pair<std::u16string, std::u16string>> OpenedFiles() const;

  int MessageBox(Window* owner, const MessageBoxRequest& request) override;
  std::optional<std::u16string> BrowseForFolder(Window* owner, std::u16string_view title) override;
  bool OpenUrl(std::u16string_view url, bool minimized) override;
  bool OpenFile(std::u16string_view file, std::u16string_view directory) override;

 private:
  mutable std::mutex mutex_;
  struct Answer {
    int answer;
    std::function<void()> whileOpen;
  };
  std::deque<Answer> answers_;
  std::deque<std::optional<std::u16string>> folders_;
  bool openResult_ = true;
  std::vector<MessageBoxCall> messageBoxes_;
  std::vector<std::u16string> folderTitles_;
  std::vector<std::u16string> urls_;
  std::vector<std::pair<std::u16string, std::u16string>> files_;
};

}  // namespace platform::win
