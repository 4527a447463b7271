#pragma once
// The drawings of the skin: background, button faces, progress bar, icon.
#include <QImage>
#include <QString>
#include <map>

namespace skin_gen {

// Sizes and places fixed by the main dialog's layout.
constexpr int kWidth = 945;
constexpr int kHeight = 614;

// Every image by resource identifier (PNG 180 to 228; the icon under 229).
std::map<int, QImage> DrawAllImages();

// Fonts used by the art.
QString CjkFamily();
QString TitleFamily();

}  // namespace skin_gen
