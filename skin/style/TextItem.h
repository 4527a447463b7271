#pragma once
// A text drawn by OpText or OpHaloText. A plain value; UI thread only.
#include <string>

struct TextItem {
  std::u16string fontFamily{};  // family name; an unknown family falls back to sans-serif
  float marginX = 0;          // pixels off the left and right of the operation rectangle
  float marginY = 0;          // pixels off the top and bottom
  int align = 0;              // 0 near, 1 centre, 2 far, horizontally and vertically alike; other values: near
  int size = 0;               // font size in pixels
  int fontStyle = 0;          // platform::paint::FontStyle bits
  std::u16string text{};
};
