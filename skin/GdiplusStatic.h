#pragma once
// A static text for the colour-keyed dialogs: it never erases its
// background, so its text lies straight over the dialog, in the colours and
// font the dialog answers. With the owner-draw style it paints itself
// instead: a transparent background and its window text on one line at the
// top left, in textColour and textFont.
//
// UI thread only.
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/win/Control.h"

class GdiplusStatic : public platform::win::Control {
 public:
  // The run-time class record of the class.
  struct RuntimeClass {
    std::string_view className;
    std::string_view baseClassName;
  };
  static const RuntimeClass& GetRuntimeClass();

  GdiplusStatic() = default;

  // Font and colour of the owner-drawn text; no font keeps the window's.
  void SetTextFont(std::optional<platform::win::FontSpec> font) { textFont = std::move(font); }
  void SetTextColour(std::uint32_t colour) { textColour = colour; }

  // Paints nothing: true.
  bool OnEraseBkgnd(platform::paint::Surface& surface) override;
  // The owner-drawn text (SS_OWNERDRAW only).
  void DrawItem(platform::paint::Surface& surface, const DrawItemState& state) override;

 protected:
  std::optional<platform::win::FontSpec> textFont;
  std::uint32_t textColour = 0x000000;  // COLORREF: black
};
