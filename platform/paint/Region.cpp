/*
 * Represents pixel regions as a QRegion plus an infinite flag, since a QRegion cannot hold every
 * pixel. Paths, ellipses and rounded rectangles are rasterised aliased into a mask, which is read
 * back as one-row rectangles. For combining, the infinite region takes part as the huge rectangle
 * kEverything, and Set turns a result equal to that rectangle back into the flag. RegionOf gives
 * Qt code a reference to the QRegion, or to a shared kEverything region for the infinite region.
 */
#include "platform/paint/Region.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/paint/Path.h"
#include "platform/paint/QtAccess.h"

namespace platform::paint {

namespace {

// Stands for the infinite region in combinations; far beyond any window.
const QRect kEverything(-(1 << 22), -(1 << 22), 1 << 23, 1 << 23);
// Paths are rasterised within this area.
const QRect kRasterLimit(-16384, -16384, 32768, 32768);

// Pixels whose centres the path covers, as bands of one row each.
QRegion RasterisePath(const QPainterPath& path) {
  // The path's integer bounds grow by one pixel on each side so edge pixels are not cut off. They
  // are then limited to kRasterLimit, and parts of a shape beyond it are dropped.
  const QRect bounds = path.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1).intersected(kRasterLimit);
  if (bounds.isEmpty()) return {};
  // After filling, each mask pixel is either 0 (outside) or opaque black.
  QImage mask(bounds.size(), QImage::Format_ARGB32_Premultiplied);
  mask.fill(0);
  {
    QPainter painter(&mask);
    // Aliased filling sets a pixel only when the path covers its centre, which is the region's
    // membership rule.
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Mask pixel (0, 0) is the logical point bounds.topLeft().
    painter.translate(-bounds.topLeft());
    painter.fillPath(path, Qt::black);
  }
  std::vector<QRect> runs;
  for (int y = 0; y < mask.height(); ++y) {
    const auto* row = reinterpret_cast<const quint32*>(mask.constScanLine(y));
    // Each stretch of set pixels in a row becomes one rectangle 1 pixel high. For example, pixels
    // 3 to 6 set with bounds.x() = -1 give QRect(2, y, 4, 1).
    for (int x = 0; x < mask.width();) {
      if (row[x] == 0) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < mask.width() && row[x] != 0) ++x;
      runs.emplace_back(bounds.x() + start, bounds.y() + y, x - start, 1);
    }
  }
  QRegion region;
  // Runs come out row by row, left to right and without overlap, the banded order setRects
  // expects.
  region.setRects(runs.data(), static_cast<int>(runs.size()));
  return region;
}

}  // namespace

struct Region::Impl {
  QRegion region;
  // When true, region is kept empty and the Impl stands for every pixel.
  bool infinite = false;
  QRegion Materialised() const { return infinite ? QRegion(kEverything) : region; }
  void Set(const QRegion& r) {
    // Only a result exactly equal to kEverything becomes infinite again. For example, the infinite
    // region united with any region inside kEverything gives kEverything back.
    infinite = r == QRegion(kEverything);
    region = infinite ? QRegion() : r;
  }
};

Region::Region() : impl_(std::make_unique<Impl>()) { impl_->infinite = true; }

Region::Region(const Rect& rect) : impl_(std::make_unique<Impl>()) {
  // A zero or negative size leaves the region empty, not infinite.
  if (rect.width > 0 && rect.height > 0) impl_->region = QRegion(rect.x, rect.y, rect.width, rect.height);
}

Region::Region(const Path& path) : impl_(std::make_unique<Impl>()) { impl_->region = RasterisePath(PathOf(path)); }

Region Region::Ellipse(const Rect& bounds) {
  Region result;
  // Region() is infinite, so the result is emptied first; bad bounds then return an empty region.
  result.MakeEmpty();
  if (bounds.width <= 0 || bounds.height <= 0) return result;
  QPainterPath path;
  path.addEllipse(QRectF(bounds.x, bounds.y, bounds.width, bounds.height));
  result.impl_->region = RasterisePath(path);
  return result;
}

Region Region::RoundRect(const Rect& bounds, int cornerWidth, int cornerHeight) {
  Region result;
  result.MakeEmpty();
  if (bounds.width <= 0 || bounds.height <= 0) return result;
  // Corner sizes are made positive and limited to the bounds, then halved to radii. For example,
  // bounds 100 by 40 with corners 20 by 80 give radii 10 and 20.
  const qreal rx = std::min(std::abs(cornerWidth), bounds.width) / 2.0;
  const qreal ry = std::min(std::abs(cornerHeight), bounds.height) / 2.0;
  QPainterPath path;
  path.addRoundedRect(QRectF(bounds.x, bounds.y, bounds.width, bounds.height), rx, ry);
  result.impl_->region = RasterisePath(path);
  return result;
}

Region::Region(const Region& other) : impl_(std::make_unique<Impl>(*other.impl_)) {}

Region& Region::operator=(const Region& other) {
  if (this != &other) *impl_ = *other.impl_;
  return *this;
}

Region::~Region() = default;

void Region::MakeEmpty() {
  impl_->region = QRegion();
  impl_->infinite = false;
}

void Region::MakeInfinite() {
  impl_->region = QRegion();
  impl_->infinite = true;
}

bool Region::IsEmpty() const { return !impl_->infinite && impl_->region.isEmpty(); }
bool Region::IsInfinite() const { return impl_->infinite; }

bool Region::Combine(const Region& other, CombineMode mode) {
  // Both operands are materialised, so an infinite operand takes part as kEverything.
  const QRegion a = impl_->Materialised();
  const QRegion b = other.impl_->Materialised();
  switch (mode) {
    case CombineMode::Replace: impl_->Set(b); return true;
    case CombineMode::Intersect: impl_->Set(a.intersected(b)); return true;
    case CombineMode::Union: impl_->Set(a.united(b)); return true;
    case CombineMode::Xor: impl_->Set(a.xored(b)); return true;
    case CombineMode::Exclude: impl_->Set(a.subtracted(b)); return true;
    case CombineMode::Complement: impl_->Set(b.subtracted(a)); return true;
  }
  // Reached only for a mode value outside the enumeration; the region is left unchanged.
  return false;
}

void Region::Translate(int dx, int dy) {
  // The infinite region stays infinite when moved.
  if (!impl_->infinite) impl_->region.translate(dx, dy);
}

bool Region::Contains(int x, int y) const { return impl_->infinite || impl_->region.contains(QPoint(x, y)); }

Rect Region::Bounds() const {
  const QRect b = impl_->Materialised().boundingRect();
  return {b.x(), b.y(), b.width(), b.height()};
}

bool operator==(const Region& a, const Region& b) {
  // Two infinite regions both hold empty QRegions, so they compare equal. Otherwise the flags must
  // match and the symmetric difference must be empty.
  return a.impl_->infinite == b.impl_->infinite && a.impl_->region.xored(b.impl_->region).isEmpty();
}

const QRegion& RegionOf(const Region& region) {
  // One shared kEverything region serves every infinite Region, so the reference stays valid after
  // the call.
  static const QRegion everything(kEverything);
  return region.IsInfinite() ? everything : region.impl().region;
}

}  // namespace platform::paint
