/*
 * Drives a static control as a link: set-up adds click notification, underline, the hand cursor
 * and a tooltip; mouse moves toggle hover under capture; a reflected click opens the URL or tells
 * the parent and marks the link visited; the colour answer follows those states.
 */
#include "skin/CMyHyperLink.h"

#include "platform/win/Dialog.h"
#include "platform/win/Shell.h"

using namespace platform::win;

namespace {

constexpr unsigned kToolId = 1001;

bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char16_t c = text[i];
    if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

CMyHyperLink::CMyHyperLink() = default;

CMyHyperLink::~CMyHyperLink() = default;

bool CMyHyperLink::IsOpenableUrl(std::u16string_view target) {
  std::u16string_view rest;
  if (StartsWithNoCase(target, u"http://")) {
    rest = target.substr(7);
  } else if (StartsWithNoCase(target, u"https://")) {
    rest = target.substr(8);
  } else {
    return false;
  }
  // A host must follow; whitespace and control characters end a URL early.
  if (rest.empty() || rest.front() == u'/' || rest.front() == u'?' || rest.front() == u'#') return false;
  for (char16_t c : rest) {
    if (c <= u' ' || c == 0x7F) return false;
  }
  return true;
}

bool CMyHyperLink::OpenTargetUrl(std::u16string_view target) {
  if (!IsOpenableUrl(target)) return false;
  return CurrentShell().OpenUrl(target, /*minimized=*/true);
}

void CMyHyperLink::PreSubclassWindow() {
  // SS_NOTIFY makes the static send STN_CLICKED, which OnReflectedCommand waits for.
  ModifyStyle(0, SS_NOTIFY);
  FontSpec font = GetFont();
  font.underline = true;
  underlineFont = font;
  SetFont(font, true);
  // The system's own pointing hand; it exists on every desktop.
  linkCursor = CursorShape::Hand;
  Control::PreSubclassWindow();
  if (tooltip.Create(*this, TTS_ALWAYSTIP)) {
    // One tool over the whole client area, with empty text.
    tooltip.AddTool(*this, u"", GetClientRect(), kToolId);
    tooltip.Hide();
  }
}

bool CMyHyperLink::PreTranslateMessage(Message& message) {
  // The tooltip sees each message before the base filter, which may swallow it.
  tooltip.RelayEvent(message);
  return Control::PreTranslateMessage(message);
}

bool CMyHyperLink::OnSetCursor() {
  SetCursorShape(linkCursor);
  return true;
}

void CMyHyperLink::OnMouseMove(unsigned flags, Point point) {
  Control::OnMouseMove(flags, point);
  // Capture keeps moves arriving after the pointer leaves, so a point outside the client rect
  // means it left; with a 100 by 20 client, (100, 5) is outside because x must stay below 100.
  if (hover) {
    const Rect client = GetClientRect();
    const bool inside = point.x >= 0 && point.y >= 0 && point.x < client.width && point.y < client.height;
    if (inside) return;
    hover = false;
    ReleaseCapture();
    RedrawNow();
    return;
  }
  // Any move while not hovered counts as entering.
  hover = true;
  RedrawNow();
  SetCapture();
}

bool CMyHyperLink::OnReflectedCommand(int code) {
  if (code != STN_CLICKED) return Control::OnReflectedCommand(code);
  OnLinkClicked();
  return true;
}

void CMyHyperLink::OnLinkClicked() {
  if (notifyParent) {
    if (Dialog* parent = GetDialog()) parent->OnAppMessage({WM_HYPERLINK_CLICKED, GetDlgCtrlID()});
  } else {
    // Refused URLs and shell failures are ignored; the link is still marked visited.
    OpenTargetUrl(std::u16string(url));
  }
  visited = true;
  Invalidate(true);
}

std::optional<ControlColours> CMyHyperLink::OnReflectedCtlColor() {
  ControlColours colours;
  colours.brush = Brush::Null();
  // Visited wins over hover, so a visited link keeps its visited colour under the pointer.
  colours.textColour = visited ? visitedColour : hover ? hoverColour : linkColour;
  colours.transparentText = true;
  return colours;
}

void CMyHyperLink::RedrawNow() {
  Invalidate(true);
  UpdateWindow();
}
