#pragma once
// The base of the skinned dialogs: a layered dialog whose own background and
// every control's background are the colour key (magenta), which the window
// system leaves out, so that only the controls show over the window beneath.
// Enter does nothing, Escape asks CanClose, every move is reported to the
// owner, and CloseDialog ends the dialog together with its owner.
// UI thread only.
#include <optional>

#include "platform/win/Dialog.h"

class GdiplusDialog : public platform::win::Dialog {
 public:
  GdiplusDialog(int templateId, platform::win::Window* parent);
  GdiplusDialog(const platform::win::DialogTemplate& dialogTemplate, platform::win::Window* parent);

  // Ends this dialog with result 0, then the dialog of its parent window
  // (its owner) with result 0; only this one when it has none.
  virtual void CloseDialog();
  // May the dialog close? key is the virtual key that asked (27 Escape or an
  // exit button, 13 Enter from the owner). The base answers true.
  virtual bool CanClose(unsigned key);

  // The dialog's initialisation, then the layered style, the colour key and
  // the key brush. True.
  bool OnInitDialog() override;
  // Enter is swallowed; Escape runs CanClose(27) and, when it agrees,
  // CloseDialog. Both are swallowed either way.
  bool PreTranslateMessage(platform::win::Message& message) override;
  // The key brush for the dialog and every control (no brush before
  // OnInitDialog: the default colours apply).
  platform::win::ControlColours OnCtlColor(platform::win::Window* window) override;
  // Tells the owner, which keeps the dialog over itself, with (0, 0).
  void OnMove(int x, int y) override;
  // A destroyed dialog ends its owner too.
  void OnDestroy() override;

 protected:
  // Solid brush of the colour key; empty until OnInitDialog.
  std::optional<platform::win::Brush> keyBrush;
};
