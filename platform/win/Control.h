#pragma once
// A control of a dialog, bound to one identifier of the dialog's template:
// a button, an edit field, a static text or a progress bar. Its painting,
// mouse presses, hover and leave reach the virtual notifications, which the
// skin's controls override; a plain control paints the default look of its
// kind in the colours its dialog answers (Dialog::OnCtlColor). A plain
// static writes its text from the top left, wrapped when its box is high
// enough for two lines of its font, else on one line cut at its right edge.
#include "platform/win/Window.h"

namespace platform::win {

class Dialog;

class Control : public Window {
 public:
  Control() = default;
  ~Control() override;

  Window* GetParent() const override;
  Dialog* GetDialog() const { return dialog_; }
  ControlClass GetControlClass() const { return class_; }

  // The state of an owner-drawn button or static at one paint.
  struct DrawItemState {
    bool selected = false;  // the button is held down
    bool disabled = false;
    bool focus = false;
  };

  // Runs when the control is bound to its dialog's template control.
  virtual void PreSubclassWindow() {}
  // Paints an owner-drawn control (BS_OWNERDRAW, SS_OWNERDRAW).
  virtual void DrawItem(paint::Surface& surface, const DrawItemState& state);
  // A notification that the dialog left unhandled; false when unhandled here.
  virtual bool OnReflectedCommand(int code);
  // The colour question passed on by a dialog that does not answer it
  // itself (the base Dialog::OnCtlColor); nullopt: the default colours.
  virtual std::optional<ControlColours> OnReflectedCtlColor() { return std::nullopt; }
  // The pointer is over the control; true when a cursor was set.
  virtual bool OnSetCursor();

  bool OnEraseBkgnd(paint::Surface& surface) override;
  void OnPaint(paint::Surface& surface) override;

  // Range and position of a plain progress bar (its default look).
  void SetProgressRange(int lower, int upper);
  void SetProgressPos(int pos);

 private:
  friend class Dialog;
  friend class WidgetAccess;
  void Attach(Dialog& dialog, int id, ControlClass controlClass, QWidget* widget);
  void PaintText(paint::Surface& surface, bool singleLine);
  void PaintButton(paint::Surface& surface, const DrawItemState& state);
  void PaintProgress(paint::Surface& surface);

  Dialog* dialog_ = nullptr;
  ControlClass class_ = ControlClass::Static;
  bool pressed_ = false;
  int rangeLower_ = 0;
  int rangeUpper_ = 100;
  int position_ = 0;
};

}  // namespace platform::win
