/*
 * Prints the progress texts and the message-box texts to standard error when the environment asks
 * for it, and skips a status line identical to the one printed before.
 */
#include "app/StatusTrace.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Ctavek_BTDownloadDlg.h"
#include "platform/text/Utf.h"

namespace {

bool TraceWanted() {
  // Read once, so setting the variable after the first trace has no effect.
  static const bool wanted = std::getenv("DROWMERE_TRACE_STATUS") != nullptr;
  return wanted;
}

void PrintLine(const std::u16string& line) {
  std::fprintf(stderr, "%s\n", platform::Utf16ToUtf8(line).c_str());
  // Flushed after each line so that a watching script sees it at once.
  std::fflush(stderr);
}

}  // namespace

void TraceStatusTexts(const Ctavek_BTDownloadDlg& dialog) {
  if (!TraceWanted()) return;
  static std::u16string lastLine;
  const std::u16string line = u"status: " + dialog.statusStatic.GetWindowText() + u" | " +
                              dialog.sizeStatic.GetWindowText() + u" | " + dialog.speedStatic.GetWindowText() +
                              u" | " + dialog.remainingLabelStatic.GetWindowText() +
                              dialog.remainingStatic.GetWindowText();
  if (line == lastLine) return;
  lastLine = line;
  PrintLine(line);
}

void TraceMessageBox(std::u16string_view text) {
  if (TraceWanted()) PrintLine(u"message: " + std::u16string(text));
}
