#pragma once
// Window values in the drawing layer's terms: rectangles, fonts and COLORREF
// colours.
#include "platform/paint/Font.h"
#include "platform/paint/Geometry.h"
#include "platform/win/WindowTypes.h"

// A window rectangle (client or dialog coordinates) as the drawing layer's
// rectangle of the same place and size.
constexpr platform::paint::Rect PaintRectOf(const platform::win::Rect& rect) {
  return {rect.x, rect.y, rect.width, rect.height};
}

// The font for a window font: family, pixel size, and the bold, italic and
// underline bits.
inline platform::paint::Font PaintFontOf(const platform::win::FontSpec& font) {
  int style = platform::paint::FontStyleRegular;
  if (font.weight >= 600) style |= platform::paint::FontStyleBold;
  if (font.italic) style |= platform::paint::FontStyleItalic;
  if (font.underline) style |= platform::paint::FontStyleUnderline;
  return platform::paint::Font(font.family, float(font.pixelSize), style);
}

// A COLORREF (red in the low byte) as opaque ARGB.
constexpr platform::paint::Argb OpaqueArgbOf(std::uint32_t colour) {
  return 0xFF000000u | (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
}
