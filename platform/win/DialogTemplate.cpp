#include "platform/win/DialogTemplate.h"

#include <vector>

namespace platform::win {
namespace {

// The registered templates; the program registers its own at start-up.
std::vector<const DialogTemplate*>& Registry() {
  static std::vector<const DialogTemplate*> templates;
  return templates;
}

}  // namespace

void RegisterDialogTemplate(const DialogTemplate& dialogTemplate) {
  for (const DialogTemplate*& slot : Registry()) {
    if (slot->id == dialogTemplate.id) {
      slot = &dialogTemplate;
      return;
    }
  }
  Registry().push_back(&dialogTemplate);
}

const DialogTemplate* FindDialogTemplate(int id) {
  for (const DialogTemplate* found : Registry()) {
    if (found->id == id) return found;
  }
  return nullptr;
}

Rect DialogUnitsToPixels(const DialogTemplate& dialog, Rect units) {
  // The average character cell of the dialog font at 96 dots per inch: 8
  // points give 6 by 13 pixels, 9 points 7 by 15.
  const int baseX = dialog.fontPoints >= 9 ? 7 : 6;
  const int baseY = dialog.fontPoints >= 9 ? 15 : 13;
  return {units.x * baseX / 4, units.y * baseY / 8, units.width * baseX / 4, units.height * baseY / 8};
}

}  // namespace platform::win
