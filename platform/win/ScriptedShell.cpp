/*
 * Implements the test shell. Each call appends to its record under the one mutex and takes its
 * answer from the front of a queue, falling back to a fixed default when that queue is empty. The
 * record getters return copies, so a test can read them while other threads keep calling.
 */
#include "platform/win/ScriptedShell.h"

namespace platform::win {

void ScriptedShell::QueueMessageBoxAnswer(int answer, std::function<void()> whileOpen) {
  std::lock_guard lock(mutex_);
  answers_.push_back({answer, std::move(whileOpen)});
}

void ScriptedShell::QueueFolderAnswer(std::optional<std::u16string> folder) {
  std::lock_guard lock(mutex_);
  folders_.push_back(std::move(folder));
}

void ScriptedShell::SetOpenResult(bool result) {
  std::lock_guard lock(mutex_);
  openResult_ = result;
}

std::vector<ScriptedShell::MessageBoxCall> ScriptedShell::MessageBoxes() const {
  std::lock_guard lock(mutex_);
  return messageBoxes_;
}

std::vector<std::u16string> ScriptedShell::FolderTitles() const {
  std::lock_guard lock(mutex_);
  return folderTitles_;
}

std::vector<std::u16string> ScriptedShell::OpenedUrls() const {
  std::lock_guard lock(mutex_);
  return urls_;
}

std::vector<std::pair<std::u16string, std::u16string>> ScriptedShell::OpenedFiles() const {
  std::lock_guard lock(mutex_);
  return files_;
}

int ScriptedShell::MessageBox(Window* owner, const MessageBoxRequest& request) {
  // The default matches what ShowMessageBox answers when the UI is gone: IDNO for a Yes/No box,
  // IDOK otherwise.
  Answer answer{request.buttons == MessageBoxButtons::YesNo ? IDNO : IDOK, {}};
  {
    std::lock_guard lock(mutex_);
    // The call is recorded before its answer is taken, so whileOpen already finds this box in
    // MessageBoxes.
    messageBoxes_.push_back({owner, request});
    if (!answers_.empty()) {
      answer = std::move(answers_.front());
      answers_.pop_front();
    }
  }
  // Unlocked: what happens meanwhile may open boxes of its own.
  if (answer.whileOpen) answer.whileOpen();
  return answer.answer;
}

std::optional<std::u16string> ScriptedShell::BrowseForFolder(Window*, std::u16string_view title) {
  std::lock_guard lock(mutex_);
  // The title is recorded even when no answer is queued.
  folderTitles_.emplace_back(title);
  if (folders_.empty()) return std::nullopt;
  auto folder = std::move(folders_.front());
  folders_.pop_front();
  return folder;
}

bool ScriptedShell::OpenUrl(std::u16string_view url, bool) {
  std::lock_guard lock(mutex_);
  urls_.emplace_back(url);
  // minimized is ignored; OpenUrl and OpenFile both return the one openResult_.
  return openResult_;
}

bool ScriptedShell::OpenFile(std::u16string_view file, std::u16string_view directory) {
  std::lock_guard lock(mutex_);
  files_.emplace_back(std::u16string(file), std::u16string(directory));
  return openResult_;
}

}  // namespace platform::win
