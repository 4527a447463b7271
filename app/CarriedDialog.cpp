/*
 * Builds the carried dialog's template in code and reacts to its three controls: a caption text
 * and the minimise and exit buttons. OnInitDialog moves the controls to their final spots,
 * OnCommand turns clicks into a close check or a minimise of the parent, and OnCtlColor makes the
 * caption transparent with its own colour and font.
 */
#include "app/CarriedDialog.h"

#include <array>

using platform::win::ControlClass;
using platform::win::ControlTemplate;
using platform::win::DialogTemplate;

namespace {

// Buttons take the tab stop; the caption text does not.
constexpr std::uint32_t kButton = platform::win::WS_CHILD | platform::win::WS_VISIBLE | platform::win::WS_TABSTOP;
constexpr std::uint32_t kStatic = platform::win::WS_CHILD | platform::win::WS_VISIBLE;

// The positions OnInitDialog sets replace the rectangles given here.
constexpr std::array<ControlTemplate, 3> kControls = {{
    {CarriedDialog::kCaptionId, ControlClass::Static, kStatic, {79, 351, 120, 9}, u"Drowmere下载器"},
    {CarriedDialog::kMinimizeId, ControlClass::Button, kButton, {470, 4, 12, 10}, u"_"},
    {CarriedDialog::kExitId, ControlClass::Button, kButton, {484, 4, 11, 10}, u"X"},
}};

// DS_SETFONT makes the dialog use the face and size listed at the end of this template.
constexpr DialogTemplate kTemplate{
    9102, platform::win::WS_POPUP | platform::win::WS_SYSMENU | platform::win::DS_SETFONT, 0, {0, 0, 543, 456},
    u"宋体", 9, kControls};

}  // namespace

const DialogTemplate& CarriedDialog::Template() { return kTemplate; }

CarriedDialog::CarriedDialog(platform::win::Window* parent) : GdiplusDialog(kTemplate, parent) {}

bool CarriedDialog::OnInitDialog() {
  GdiplusDialog::OnInitDialog();
  // Each control is moved only if the template has it; the minimise and exit spots match the ones
  // the main dialog's LayoutControls uses.
  if (auto* caption = GetDlgItem(kCaptionId)) caption->MoveWindow({120, 345, 240, 20});
  if (auto* minimize = GetDlgItem(kMinimizeId)) minimize->MoveWindow({866, 48, 18, 18});
  if (auto* exit = GetDlgItem(kExitId)) exit->MoveWindow({889, 48, 18, 18});
  return true;
}

bool CarriedDialog::OnCommand(int id, int code) {
  // Notifications other than a click go back unhandled.
  if (code != platform::win::BN_CLICKED) return false;
  if (id == kExitId) {
    // The exit button takes the same path as the Escape key in BackgroundDialog: CanClose first,
    // then CloseDialog.
    if (CanClose(platform::win::VK_ESCAPE)) CloseDialog();
    return true;
  }
  if (id == kMinimizeId) {
    // The parent is minimised, not this dialog, so the window carrying it goes down too; with no
    // parent nothing happens.
    if (auto* owner = GetParent()) owner->SendSysCommand(platform::win::SysCommand::Minimize);
    return true;
  }
  return false;
}

platform::win::ControlColours CarriedDialog::OnCtlColor(platform::win::Window* window) {
  platform::win::ControlColours colours = GdiplusDialog::OnCtlColor(window);
  // A null brush with transparent text lets the background image show around the caption.
  if (window != nullptr && window->GetDlgCtrlID() == kCaptionId) {
    colours.brush = platform::win::Brush::Null();
    colours.transparentText = true;
    colours.textColour = 0x000AD8F7;
    colours.font = platform::win::FontSpec{u"my", 14, 700, false, false};
  }
  return colours;
}
