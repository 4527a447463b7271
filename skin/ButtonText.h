#pragma once
// One caption of an image button: a text laid over the face. A plain value.
#include <cstdint>
#include <string>

struct ButtonText {
  std::u16string text;
  int align = 0;             // 0 near, 1 centre, 2 far (of the text operation)
  int offsetX = 0;           // pixels right in the window-font pass; horizontal margin of the text operation
  int offsetY = 0;           // pixels down in the window-font pass; vertical margin of the text operation
  std::uint32_t colour = 0;  // COLORREF (red in the low byte)
  int fontSize = 12;         // pixels, of the text operation
  int fontStyle = 0;         // platform::paint::FontStyle bits, of the text operation
  std::u16string fontFamily; // of the text operation
};
