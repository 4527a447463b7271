#pragma once
// The dialog that the background window carries until the main dialog takes
// its place: a skinned dialog with a caption text and the minimise and exit
// buttons of the main dialog's template.
#include "platform/win/Control.h"
#include "skin/GdiplusDialog.h"

class CarriedDialog : public GdiplusDialog {
 public:
  // The template of this dialog.
  static const platform::win::DialogTemplate& Template();

  explicit CarriedDialog(platform::win::Window* parent);

  bool OnInitDialog() override;
  bool OnCommand(int id, int code) override;
  platform::win::ControlColours OnCtlColor(platform::win::Window* window) override;

  static constexpr int kCaptionId = 1027;
  static constexpr int kMinimizeId = 1011;
  static constexpr int kExitId = 1012;
};
