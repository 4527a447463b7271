#pragma once
// The common part of dialogs and controls: one window of the window layer,
// its state and the notifications that subclasses override. The window
// itself is created and owned by the layer; this object may outlive it.
//
// Threads: notifications run on the UI thread, and so does everything else
// except these, which a worker thread may call as well: ShowWindow,
// IsWindowVisible, IsIconic, EnableWindow, IsWindowEnabled, SetWindowText,
// GetWindowText, the rectangle and coordinate getters, MoveWindow,
// SetWindowSize, Invalidate, InvalidateRect, UpdateWindow, SetFont,
// MeasureText, SetFocus, HasFocus and SendSysCommand. From a worker the call
// is carried over to the UI thread while the caller waits (so the worker must
// hold no lock the UI thread may wait for), and does nothing (a getter
// returns an empty value) once the application's main window is gone.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/paint/Surface.h"
#include "platform/win/Icon.h"
#include "platform/win/WindowTypes.h"

class QWidget;

namespace platform::win {

class Dialog;

class Window {
 public:
  Window();
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // True while the window exists.
  bool IsWindow() const { return widget_ != nullptr; }
  // The control identifier (0 for a dialog).
  int GetDlgCtrlID() const { return id_; }
  // The dialog of a control, or the owner of a dialog; nullptr when none.
  virtual Window* GetParent() const = 0;

  void ShowWindow(ShowCommand command);
  bool IsWindowVisible() const;
  bool IsIconic() const;
  void EnableWindow(bool enable);
  bool IsWindowEnabled() const;
  void SetWindowText(std::u16string_view text);
  std::u16string GetWindowText() const;

  // The window's rectangle in screen coordinates.
  Rect GetWindowRect() const;
  // The client rectangle: (0, 0, width, height) inside the border, which a
  // control with WS_BORDER has one pixel wide and never paints.
  Rect GetClientRect() const;
  // Width of that border: 1 for a control with WS_BORDER (except an edit
  // field, which draws its own frame), else 0.
  int BorderWidth() const;
  Point ScreenToClient(Point screen) const;
  Rect ScreenToClient(Rect screen) const;
  Point ClientToScreen(Point client) const;
  // Moves and sizes the window: a control in its dialog's client
  // coordinates, a dialog in screen coordinates (even when the layer shows it
  // as a child of its owner). A change of position notifies OnMove.
  void MoveWindow(Rect rect, bool repaint = true);
  // Changes the size only, keeping the top-left corner.
  void SetWindowSize(Size size);

  // Marks the whole window, or a rectangle of its client area, for
  // repainting; erase repaints the background first.
  void Invalidate(bool erase = true);
  void InvalidateRect(Rect rect, bool erase = true);
  // Repaints what is marked at once.
  void UpdateWindow();

  std::uint32_t GetStyle() const { return style_; }
  void ModifyStyle(std::uint32_t remove, std::uint32_t add);
  std::uint32_t GetExStyle() const { return exStyle_; }
  void ModifyExStyle(std::uint32_t remove, std::uint32_t add);

  FontSpec GetFont() const { return font_; }
  void SetFont(const FontSpec& font, bool redraw = true);
  // Width and height of a single line of text in the window's font.
  Size MeasureText(std::u16string_view text) const;
  Size MeasureText(std::u16string_view text, const FontSpec& font) const;

  void SetFocus();
  bool HasFocus() const;
  // Mouse capture: every mouse message goes to this window until released.
  void SetCapture();
  void ReleaseCapture();
  bool HasCapture() const;
  // Arms one OnMouseHover (after the pointer rests hoverMs) and/or one
  // OnMouseLeave for the pointer's current visit. False when the window is
  // gone.
  bool TrackMouseEvent(unsigned flags, int hoverMs);
  void SetCursorShape(CursorShape shape);

  // The icon the window system shows for the top-level window that carries
  // this one: the big one on the taskbar and in the window switcher, the
  // small one in the title. A null icon removes it. Both default to null.
  void SetIcon(IconSize size, const Icon& icon);
  const Icon& GetIcon(IconSize size) const { return size == IconSize::Big ? bigIcon_ : smallIcon_; }

  // Minimise, restore or close, as the window system's commands do;
  // OnSysCommand decides.
  void SendSysCommand(SysCommand command);

  // Notifications. The layer calls them on the UI thread; subclasses override
  // them and usually call the base. Returning true from PreTranslateMessage
  // swallows the message.
  virtual bool PreTranslateMessage(Message& message);
  virtual void OnMove(int x, int y);
  virtual void OnLButtonDown(unsigned flags, Point point);
  virtual void OnLButtonUp(unsigned flags, Point point);
  virtual void OnMouseMove(unsigned flags, Point point);
  virtual void OnMouseHover();
  virtual void OnMouseLeave();
  // The background of a paint: true when handled. The base fills the
  // background brush that the dialog answers for this window.
  virtual bool OnEraseBkgnd(paint::Surface& surface);
  // Paints the client area into surface (client size, starting transparent
  // or as OnEraseBkgnd left it); the layer shows it over what lies beneath.
  virtual void OnPaint(paint::Surface& surface);
  virtual void OnSysCommand(SysCommand command);
  // The window is being destroyed (it still exists).
  virtual void OnDestroy();

  // The Qt widget behind the window, for the layer and its tests.
  QWidget* Widget() const { return widget_; }

 protected:
  void SetStyleBits(std::uint32_t style, std::uint32_t exStyle) { style_ = style, exStyle_ = exStyle; }
  void SetId(int id) { id_ = id; }
  void SetFontSpec(const FontSpec& font) { font_ = font; }
  // Called by the layer when the window it manages is created or deleted.
  void AttachWidget(QWidget* widget);
  void DetachWidget() { widget_ = nullptr; }
  // The screen position last reported to OnMove.
  Point lastReportedPosition_{-1000000, -1000000};
  void ReportPosition();

  friend class WidgetAccess;

 private:
  QWidget* widget_ = nullptr;
  int id_ = 0;
  std::uint32_t style_ = 0;
  std::uint32_t exStyle_ = 0;
  FontSpec font_;
  Icon bigIcon_;
  Icon smallIcon_;
};

}  // namespace platform::win
