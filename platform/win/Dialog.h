#pragma once
// A dialog made from a template: its controls are created from the
// template's table, bound to member controls by identifier, and report
// clicks and edits to OnCommand. A dialog without an owner is a frameless
// top-level window; a dialog with an owner lies over it as a transparent
// child of the owner's window, so the pair moves, minimises and closes as one.
//
// A dialog is also a layered-window target: with an image it shows only that
// image (per-pixel alpha included); with a colour key it leaves the key's
// pixels unpainted and presses on them reach the window beneath.
//
// UI thread only, except the Window operations documented there.
#include <memory>
#include <vector>

#include "platform/win/DialogTemplate.h"
#include "platform/win/LayeredWindowFunctions.h"
#include "platform/win/MainWindowPost.h"
#include "platform/win/Window.h"

class QEventLoop;
class QImage;

namespace platform::win {

class Control;

class Dialog : public Window, public platform::LayeredWindowTarget {
 public:
  // parent: the owner of the dialog's window once created (may be nullptr).
  Dialog(const DialogTemplate& dialogTemplate, Window* parent);
  // A registered template (FindDialogTemplate); an unknown
  // identifier gives an empty dialog.
  Dialog(int templateId, Window* parent);
  ~Dialog() override;

  Window* GetParent() const override { return parent_; }
  const DialogTemplate& Template() const { return *template_; }

  // Creates the window as a modeless dialog owned by parent (nullptr: a
  // top-level window): its controls, then OnInitDialog. The dialog is shown
  // only when the template says WS_VISIBLE. False when it already exists.
  bool Create(Window* parent);
  // Creates the window as a top-level dialog, shows it and runs its loop
  // until EndDialog; then destroys the window and returns EndDialog's result.
  int DoModal();
  // Ends the dialog: a modal loop returns result; a modeless dialog hides.
  // Ending twice changes nothing.
  void EndDialog(int result);
  bool IsModal() const { return loop_ != nullptr; }
  // Destroys the window, its owned dialogs first; OnDestroy runs while it
  // still exists. Nothing happens when there is no window.
  void DestroyWindow();

  // The control of that identifier (bound or not); nullptr when none.
  Control* GetDlgItem(int id) const;
  // Binds a member control to the template's control of that identifier
  // (from DoDataExchange); runs the control's PreSubclassWindow. False when
  // the template has no such control.
  bool BindControl(int id, Control& control);

  // Notifications.
  // Base: DoDataExchange; true (the first control that takes it gets focus).
  virtual bool OnInitDialog();
  virtual void DoDataExchange() {}
  // A control's notification: BN_CLICKED, EN_CHANGE, STN_CLICKED. False when
  // not handled: the notification is then reflected to the control.
  virtual bool OnCommand(int id, int code);
  // Delivers a control's notification: to OnCommand, and when that does not
  // handle it, reflected to the control of that identifier.
  void NotifyCommand(int id, int code);
  // A message posted to the application's main window (this dialog).
  virtual void OnAppMessage(const platform::PostedMessage& message);
  // Colours and font for painting window (a control of this dialog or the
  // dialog itself). Base: the control's own answer (OnReflectedCtlColor),
  // else the default brush and text.
  virtual ControlColours OnCtlColor(Window* window);
  // Base: Close ends the dialog with IDCANCEL; Minimize and Restore change the
  // top-level window.
  void OnSysCommand(SysCommand command) override;
  void OnLButtonDown(unsigned flags, Point point) override;
  bool OnEraseBkgnd(paint::Surface& surface) override;

  // Lets the window system move the top-level window with the mouse, as a
  // press on a caption does; where it cannot, the window follows the mouse
  // while the left button stays down. Call it from a left-button press.
  void DragByCaption();

  // LayeredWindowTarget.
  void AddLayeredStyle() override;
  bool HasLayeredStyle() const override;
  paint::Point ScreenPosition() const override;
  void SetLayeredImage(const paint::Bitmap& premultiplied, paint::Point position, paint::Size size) override;
  void SetLayeredAttributes(std::uint32_t colourKey, std::uint8_t alpha, std::uint32_t flags) override;

  // For the layer: the layered picture, the colour key, the ended flag.
  const QImage* LayeredImage() const { return layeredImage_.get(); }
  std::optional<std::uint32_t> ColourKey() const { return colourKey_; }
  bool IsEnded() const { return ended_; }
  bool IsShowingNothing() const;

 private:
  friend class Control;
  void ForgetControl(Control* control);
  // The window and its controls, announced to the application, with its
  // first position report.
  void CreateWindow(Window* parent);
  void CreateControls();
  // Fills surface (inside window's client area) with the brush OnCtlColor
  // answers for window; leaves it alone for the null brush or the colour key.
  void EraseBackground(Window* window, paint::Surface& surface);
  void UpdateLayeredLook();

  const DialogTemplate* template_;
  Window* parent_;
  std::vector<std::unique_ptr<Control>> plainControls_;  // template controls not bound to a member
  std::vector<Control*> controls_;                       // every control, in template order
  QEventLoop* loop_ = nullptr;
  int result_ = 0;
  bool ended_ = false;
  bool destroying_ = false;
  std::unique_ptr<QImage> layeredImage_;
  std::optional<std::uint32_t> colourKey_;
  bool attributesSet_ = false;
  std::vector<Dialog*> ownedDialogs_;
};

}  // namespace platform::win
