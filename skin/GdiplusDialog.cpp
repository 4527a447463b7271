/*
 * The skinned dialog is made layered with the colour key at initialisation, and the key brush
 * paints every control background so that it drops out. The keyboard, move and destroy handlers
 * pass closing and position changes on to the owner.
 */
#include "skin/GdiplusDialog.h"

#include "skin/LoadLayeredWindowApi.h"

using platform::win::Brush;
using platform::win::ControlColours;
using platform::win::Message;
using platform::win::MessageKind;

GdiplusDialog::GdiplusDialog(int templateId, platform::win::Window* parent) : Dialog(templateId, parent) {}

GdiplusDialog::GdiplusDialog(const platform::win::DialogTemplate& dialogTemplate, platform::win::Window* parent)
    : Dialog(dialogTemplate, parent) {}

void GdiplusDialog::CloseDialog() {
  EndDialog(0);
  // Only a parent that is itself a Dialog is ended. Any other parent, or none, leaves just this
  // dialog ended.
  if (auto* owner = dynamic_cast<platform::win::Dialog*>(GetParent())) owner->EndDialog(0);
}

bool GdiplusDialog::CanClose(unsigned) { return true; }

bool GdiplusDialog::OnInitDialog() {
  Dialog::OnInitDialog();
  AddLayeredStyle();
  // Without the function the dialog stays layered without a key and shows
  // nothing, as on a system that lacks it.
  if (g_pfnSetLayeredWindowAttributes != nullptr) {
    g_pfnSetLayeredWindowAttributes(this, platform::win::kColourKey, 0, platform::LWA_COLORKEY);
  }
  keyBrush = Brush::Solid(platform::win::kColourKey);
  return true;
}

bool GdiplusDialog::PreTranslateMessage(Message& message) {
  // Returning true marks Enter as handled, so the base dialog never receives it.
  if (message.kind == MessageKind::KeyDown && message.key == platform::win::VK_RETURN) return true;
  if (message.kind == MessageKind::KeyDown && message.key == platform::win::VK_ESCAPE) {
    if (CanClose(platform::win::VK_ESCAPE)) CloseDialog();
    return true;
  }
  return Dialog::PreTranslateMessage(message);
}

ControlColours GdiplusDialog::OnCtlColor(platform::win::Window*) {
  ControlColours colours;
  if (keyBrush) colours.brush = *keyBrush;
  return colours;
}

void GdiplusDialog::OnMove(int x, int y) {
  Dialog::OnMove(x, y);
  // The owner is handed (0, 0) rather than the new position, so the call only signals that the
  // dialog moved.
  if (platform::win::Window* owner = GetParent()) owner->OnMove(0, 0);
}

void GdiplusDialog::OnDestroy() {
  Dialog::OnDestroy();
  CloseDialog();
}
