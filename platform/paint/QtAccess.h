#pragma once
// Qt-facing access to the drawing layer's objects, for code inside platform/
// only (the window layer paints widgets with these). Subsystems never include it.
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QRegion>

#include "platform/paint/Bitmap.h"

namespace platform::paint {

class Font;
class Path;
class Region;

// The QImage behind a bitmap (Format_ARGB32 or Format_ARGB32_Premultiplied).
QImage& ImageOf(Bitmap& bitmap);
const QImage& ImageOf(const Bitmap& bitmap);
// A bitmap holding image, converted to one of the two 32-bit formats.
Bitmap BitmapFromImage(const QImage& image);
const QRegion& RegionOf(const Region& region);
const QPainterPath& PathOf(const Path& path);
QFont FontOf(const Font& font);

}  // namespace platform::paint
