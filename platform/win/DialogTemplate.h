#pragma once
// Dialog templates as constant tables: the dialog's style, font and size, and
// its controls (identifier, class, style bits, window text). Positions are in
// dialog units; a dialog usually lays its controls out in pixels itself.
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/win/WindowTypes.h"

namespace platform::win {

struct ControlTemplate {
  int id = 0;
  ControlClass controlClass = ControlClass::Static;
  std::uint32_t style = 0;
  Rect units;  // position and size in dialog units
  std::u16string_view text;
};

struct DialogTemplate {
  int id = 0;
  std::uint32_t style = 0;
  std::uint32_t exStyle = 0;
  Rect units;  // position and size in dialog units
  std::u16string_view fontFamily;
  int fontPoints = 8;
  std::span<const ControlTemplate> controls;
};

// Makes a template findable by its identifier, replacing one registered
// earlier under the same identifier. The template must outlive its use. UI
// thread, before dialogs are made from identifiers.
void RegisterDialogTemplate(const DialogTemplate& dialogTemplate);
// The registered template of that identifier; nullptr when none.
const DialogTemplate* FindDialogTemplate(int id);

// Dialog units to pixels for a template's font (the dialog base units).
Rect DialogUnitsToPixels(const DialogTemplate& dialog, Rect units);

}  // namespace platform::win
