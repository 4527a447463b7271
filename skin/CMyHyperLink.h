#pragma once
// A static text that acts as a link: underlined text, the pointing-hand
// cursor, hover tracking with mouse capture, and a click that opens the
// target URL through the shell (or tells the parent) and marks the link
// visited. Its own link, hover and visited colours apply when its dialog
// passes the colour question on to it (the base Dialog::OnCtlColor does).
//
// The window text (what is shown, always as plain text) and the target URL
// are set apart: SetWindowText and SetTargetUrl.
//
// UI thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/win/Control.h"
#include "platform/win/MainWindowPost.h"
#include "platform/win/ToolTip.h"

// Sent to the parent dialog (Dialog::OnAppMessage, synchronously) by a click
// on a link whose notifyParent is set; the payload is the link's control
// identifier (int). A number of its own, apart from the download messages.
constexpr unsigned WM_HYPERLINK_CLICKED = platform::WM_USER + 201;

class CMyHyperLink : public platform::win::Control {
 public:
  CMyHyperLink();
  ~CMyHyperLink() override;

  // The URL a click opens. The shown text is set apart (SetWindowText).
  void SetTargetUrl(std::u16string_view target) { url = std::u16string(target); }
  const std::u16string& GetTargetUrl() const { return url; }

  // A click tells the parent (WM_HYPERLINK_CLICKED) instead of opening.
  void SetNotifyParent(bool notify) { notifyParent = notify; }
  bool GetNotifyParent() const { return notifyParent; }

  // Colours (COLORREF, red in the low byte) that the link answers for
  // itself: unvisited, hovered, visited. Repaint to show a change.
  void SetLinkColour(std::uint32_t colour) { linkColour = colour; }
  void SetHoverColour(std::uint32_t colour) { hoverColour = colour; }
  void SetVisitedColour(std::uint32_t colour) { visitedColour = colour; }
  std::uint32_t GetLinkColour() const { return linkColour; }
  std::uint32_t GetHoverColour() const { return hoverColour; }
  std::uint32_t GetVisitedColour() const { return visitedColour; }

  bool IsHovered() const { return hover; }
  bool IsVisited() const { return visited; }
  // The tooltip attached by PreSubclassWindow (its one tool has no text).
  const platform::win::ToolTip& GetToolTip() const { return tooltip; }

  // Opens url with the shell's "open", the new window minimised, when it is
  // an absolute http or https URL with a host; anything else (file:,
  // javascript:, a bare path) is refused. False when refused or the shell
  // failed; the caller ignores it.
  static bool OpenTargetUrl(std::u16string_view url);
  // True for an absolute http:// or https:// URL with a host.
  static bool IsOpenableUrl(std::u16string_view url);

  // Window notifications.
  // Adds SS_NOTIFY, underlines the font, picks the hand cursor and attaches
  // the tooltip.
  void PreSubclassWindow() override;
  // The message goes to the tooltip, then to the base.
  bool PreTranslateMessage(platform::win::Message& message) override;
  // The hand cursor; true.
  bool OnSetCursor() override;
  // Hover tracking with capture: entering captures and repaints; a move
  // outside the client area releases the capture and repaints.
  void OnMouseMove(unsigned flags, platform::win::Point point) override;
  // STN_CLICKED runs OnLinkClicked.
  bool OnReflectedCommand(int code) override;
  // Visited, else hover, else link colour; no background.
  std::optional<platform::win::ControlColours> OnReflectedCtlColor() override;

 protected:
  // Opens the URL or tells the parent; then visited and a repaint.
  void OnLinkClicked();

  bool notifyParent = false;
  platform::win::CursorShape linkCursor = platform::win::CursorShape::Default;
  bool hover = false;
  bool visited = false;
  std::optional<platform::win::FontSpec> underlineFont;
  platform::win::ToolTip tooltip;
  std::u16string url;
  std::uint32_t hoverColour = 0x0000FF;    // red
  std::uint32_t linkColour = 0xFF0000;     // blue
  std::uint32_t visitedColour = 0x8F2205;  // red 5, green 34, blue 143

 private:
  void RedrawNow();
};
