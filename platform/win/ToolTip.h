#pragma once
// A tooltip: a small window that shows the text of a tool (a window, or a
// rectangle of its client area) while the pointer rests over it, the way the
// controls of the skin use one. A tool with an empty text never shows, and
// neither does an inactive tooltip.
//
// The tooltip watches its tools' windows itself: entering a tool's rectangle
// starts the initial delay, resting there shows the text until the
// automatic-pop time passes, and leaving, a press or a double click hides it.
// RelayEvent passes key and press messages on, as a control's
// PreTranslateMessage does; a relayed press hides the text too.
//
// UI thread only. The object may outlive the windows of its tools and its
// parent; once they are gone it shows nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/win/WindowTypes.h"

namespace platform::win {

class Window;

// Tooltip style: show the tip even when the tool's top-level window is
// inactive.
constexpr std::uint32_t TTS_ALWAYSTIP = 0x01;

class ToolTip {
 public:
  ToolTip();
  ~ToolTip();
  ToolTip(const ToolTip&) = delete;
  ToolTip& operator=(const ToolTip&) = delete;

  // Creates the tooltip window for tools of parent; it starts active and
  // hidden. False when parent has no window or the tooltip already exists.
  bool Create(Window& parent, std::uint32_t style = 0);
  // True between Create and the destruction of the parent's window.
  bool IsWindow() const;

  // Adds a tool: rect (client coordinates of window) of window, shown text
  // and an identifier unique within this tooltip. False when the tooltip or
  // window does not exist or the identifier is taken.
  bool AddTool(Window& window, std::u16string_view text, Rect rect, unsigned id);
  int GetToolCount() const;
  // Replaces the text of the tool (window, id); nothing when there is none.
  // A tip on show changes its text at the next Update.
  void UpdateTipText(std::u16string_view text, Window& window, unsigned id);
  // The tool's current text; empty when there is no such tool.
  std::u16string GetToolText(Window& window, unsigned id) const;

  // TTDT_AUTOMATIC: ms is the initial delay; the tip stays ten times as long.
  void SetDelayTime(int ms);
  int InitialDelay() const;
  // An inactive tooltip shows nothing and hides what it shows.
  void Activate(bool active);
  bool IsActive() const;

  // Passes a message for one of the tools on; a press hides the tip.
  void RelayEvent(const Message& message);
  // Shows the tip of the tool under the pointer again with its current text,
  // when it is on show.
  void Update();
  // Hides the tip now (it shows again at the next rest over a tool).
  void Hide();
  // True while the text of one of the tools is on show.
  bool IsShowing() const;
  // How many times a tool's text was put on show.
  int TimesShown() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::win
