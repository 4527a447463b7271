#pragma once
// Window values in the drawing layer's terms: fonts and COLORREF colours.
#include "platform/paint/Font.h"
#include "platform/win/WindowTypes.h"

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
