#pragma once
// A font by family name, pixel size and GDI+ style bits, and the alignment
// of text in a layout rectangle. Plain values; no Qt.
#include <string>
#include <string_view>

#include "platform/paint/Geometry.h"

namespace platform::paint {

enum FontStyle : int { FontStyleRegular = 0, FontStyleBold = 1, FontStyleItalic = 2, FontStyleUnderline = 4,
                       FontStyleStrikeout = 8 };

class Font {
 public:
  // family: a family name; "宋体", "MS Shell Dlg" and "my" (and an empty
  // name) stand for the installed CJK family WenQuanYi Zen Hei, and a family
  // that is not installed falls back to the generic sans-serif one.
  Font(std::u16string family, float pixelSize, int style = FontStyleRegular)
      : family_(std::move(family)), pixelSize_(pixelSize), style_(style) {}

  const std::u16string& Family() const { return family_; }
  float PixelSize() const { return pixelSize_; }
  int Style() const { return style_; }
  // The family that drawing uses, after the mapping above (UTF-8).
  std::string ResolvedFamily() const;

 private:
  std::u16string family_;
  float pixelSize_;
  int style_;
};

enum class StringAlignment { Near = 0, Center = 1, Far = 2 };

struct StringFormat {
  StringAlignment alignment = StringAlignment::Near;      // horizontal
  StringAlignment lineAlignment = StringAlignment::Near;  // vertical
};

// Width and height of text set in font on one line per line break.
SizeF MeasureText(const Font& font, std::u16string_view text);

}  // namespace platform::paint
