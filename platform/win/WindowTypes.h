#pragma once
// Value types and numbers of the window layer: style bits, key codes, dialog
// results, notification codes, the key and mouse message a dialog may filter,
// and the control-colour answer. No Qt here.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/paint/Geometry.h"

namespace platform::win {

using paint::Point;
using paint::Rect;
using paint::Size;

// Window style bits that the layer reads from dialog templates.
constexpr std::uint32_t WS_POPUP = 0x80000000;
constexpr std::uint32_t WS_CHILD = 0x40000000;
constexpr std::uint32_t WS_VISIBLE = 0x10000000;
constexpr std::uint32_t WS_DISABLED = 0x08000000;
constexpr std::uint32_t WS_CAPTION = 0x00C00000;
constexpr std::uint32_t WS_BORDER = 0x00800000;
constexpr std::uint32_t WS_SYSMENU = 0x00080000;
constexpr std::uint32_t WS_GROUP = 0x00020000;
constexpr std::uint32_t WS_TABSTOP = 0x00010000;
constexpr std::uint32_t DS_SETFONT = 0x40;
constexpr std::uint32_t DS_FIXEDSYS = 0x08;
constexpr std::uint32_t BS_PUSHBUTTON = 0x0;
constexpr std::uint32_t BS_OWNERDRAW = 0xB;
constexpr std::uint32_t BS_TYPEMASK = 0xF;
constexpr std::uint32_t SS_LEFT = 0x0;
constexpr std::uint32_t SS_OWNERDRAW = 0xD;
constexpr std::uint32_t SS_TYPEMASK = 0x1F;
constexpr std::uint32_t SS_NOTIFY = 0x100;
constexpr std::uint32_t ES_LEFT = 0x0;
constexpr std::uint32_t PBS_SMOOTH = 0x1;

// Dialog results and message-box answers.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Virtual-key codes the dialogs look at.
constexpr unsigned VK_BACK = 8;
constexpr unsigned VK_TAB = 9;
constexpr unsigned VK_RETURN = 13;
constexpr unsigned VK_ESCAPE = 27;

// Notification codes of command messages.
constexpr int BN_CLICKED = 0;
constexpr int STN_CLICKED = 0;
constexpr int EN_CHANGE = 0x300;

// Mouse-tracking requests (TrackMouseEvent).
constexpr unsigned TME_HOVER = 1;
constexpr unsigned TME_LEAVE = 2;

// Key-state flags of mouse notifications.
constexpr unsigned MK_LBUTTON = 1;

// The colour key of the skinned dialogs: magenta as a COLORREF (red low byte).
constexpr std::uint32_t kColourKey = 0x00FF00FF;

enum class ShowCommand { Hide, Show, Minimize, Restore };
enum class SysCommand { Minimize, Restore, Close };
enum class ControlClass { Button, Edit, Static, Progress };
enum class CursorShape { Default, Arrow, Hand, Hidden };

// A key or mouse message on its way to its window, offered first to the
// filters (PreTranslateMessage) of the target and its parents. A filter may
// rewrite kind (a double click into a press) or swallow the message.
enum class MessageKind { KeyDown, KeyUp, LButtonDown, LButtonDblClk };
class Window;
struct Message {
  MessageKind kind = MessageKind::KeyDown;
  Window* target = nullptr;
  unsigned key = 0;  // virtual-key code of key messages
  Point point;       // client coordinates of the target for mouse messages
};

// A font as the dialogs name it. Family names of the Windows skin ("宋体",
// "MS Shell Dlg", "my") map to the installed CJK family.
struct FontSpec {
  std::u16string family;
  int pixelSize = 12;  // cell height in pixels
  int weight = 400;    // 400 normal, 700 bold
  bool italic = false;
  bool underline = false;
  friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// A background brush: the default of the control kind, none (the background
// is left unpainted), or a solid COLORREF. A solid brush of the dialog's
// colour key is also left unpainted.
struct Brush {
  enum class Kind { Default, Null, Solid };
  Kind kind = Kind::Default;
  std::uint32_t colour = 0;
  static Brush Null() { return {Kind::Null, 0}; }
  static Brush Solid(std::uint32_t colour) { return {Kind::Solid, colour}; }
  friend bool operator==(const Brush&, const Brush&) = default;
};

// What a dialog answers when asked for a control's colours (WM_CTLCOLOR).
struct ControlColours {
  Brush brush;                             // background
  std::optional<std::uint32_t> textColour; // COLORREF; none keeps the default
  bool transparentText = false;            // text drawn without a background
  std::optional<FontSpec> font;            // none keeps the control's font
};

}  // namespace platform::win
