/*
 * Implements the Canvas drawing calls with a QPainter on a Bitmap or Surface image, converting
 * GDI+-style brushes, pens, fonts, smoothing modes and clips into Qt terms. Vector shapes are
 * shifted by Impl::Centre(), which depends on the smoothing mode, so pixel coverage follows GDI+'s
 * pixel-centre convention; regions and text take no shift. Every drawing call first checks that
 * the painter is active, so a Canvas built on a null bitmap or surface silently draws nothing. The
 * clip is kept as a Region alongside the painter and is reapplied as a whole after each change.
 */
#include "platform/paint/Canvas.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/paint/QtAccess.h"

namespace platform::paint {

namespace {

// GDI+ puts pixel centres on integer coordinates, Qt on half-integers, so
// vector geometry moves by half a pixel. Unsmoothed drawing moves a little
// less: Qt rounds an aliased edge that lies exactly on a pixel centre
// downwards, GDI+ takes that pixel in (top-left rule).
constexpr qreal kSmoothCentre = 0.5;
// This evaluates to 0.46875, so an aliased rectangle edge at x = 2 lands at 2.46875, just short of
// the pixel centre Qt rounds down from.
constexpr qreal kAliasedCentre = 0.5 - 1.0 / 32;

QRectF VectorRect(const RectF& r, qreal c) { return {r.x + c, r.y + c, r.width, r.height}; }
QPointF VectorPoint(PointF p, qreal c) { return {p.x + c, p.y + c}; }
QColor ToColour(Argb c) { return QColor::fromRgba(c); }

QGradientStops Stops(const Brush& brush) {
  QGradientStops stops;
  const auto& colours = brush.StopColours();
  const auto& positions = brush.StopPositions();
  for (std::size_t i = 0; i < colours.size(); ++i) {
    // Positions outside 0 to 1 are clamped, and the stable sort keeps the given order among equal
    // positions.
    stops.append({std::clamp<qreal>(positions[i], 0.0, 1.0), ToColour(colours[i])});
  }
  std::stable_sort(stops.begin(), stops.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // Stops at one position make a hard step from the first colour to the
  // last. Qt keeps one colour per position, so the later stops of a run move
  // on by a hair; at 1.0 only the first colour can show.
  QGradientStops result;
  for (const auto& stop : stops) {
    if (!result.isEmpty() && stop.first <= result.back().first) {
      if (result.back().first >= 1.0) continue;
      // For example, positions {0, 0.5, 0.5, 1} become {0, 0.5, 0.500001, 1}, giving a hard step
      // at 0.5 from the first colour to the second.
      result.append({std::min(1.0, result.back().first + 1e-6), stop.second});
      continue;
    }
    result.append(stop);
  }
  return result;
}

QGradient::Spread Spread(WrapMode wrap) {
  switch (wrap) {
    case WrapMode::Tile: return QGradient::RepeatSpread;
    case WrapMode::Clamp: return QGradient::PadSpread;
    // Every flip mode (X, Y or XY) maps to a reflecting spread.
    default: return QGradient::ReflectSpread;
  }
}

// Gradients are laid out on the unit square and mapped onto their rectangle,
// so that the diagonal modes follow the rectangle's diagonals.
QTransform UnitToArea(const RectF& area) {
  // A unit point (u, v) lands at (x + 0.5 + u·width, y + 0.5 + v·height). For example, with area
  // {10, 20, 100, 50}, the corner (1, 0) maps to (110.5, 20.5). The shift is always the smooth
  // one, whatever the smoothing mode.
  return QTransform().translate(area.x + kSmoothCentre, area.y + kSmoothCentre).scale(area.width, area.height);
}

QBrush ToQBrush(const Brush& brush) {
  const RectF& area = brush.Area();
  switch (brush.GetKind()) {
    case Brush::Kind::Solid: return QBrush(ToColour(brush.Colour()));
    case Brush::Kind::LinearGradient: {
      // A degenerate rectangle cannot be scaled to, so the fill paints nothing.
      if (area.width <= 0 || area.height <= 0) return Qt::NoBrush;
      QLinearGradient gradient;
      switch (brush.Mode()) {
        case LinearGradientMode::Horizontal: gradient.setFinalStop(1, 0); break;
        case LinearGradientMode::Vertical: gradient.setFinalStop(0, 1); break;
        case LinearGradientMode::ForwardDiagonal: gradient.setFinalStop(1, 1); break;
        case LinearGradientMode::BackwardDiagonal:
          gradient.setStart(1, 0);
          gradient.setFinalStop(0, 1);
          break;
      }
      gradient.setStops(Stops(brush));
      gradient.setSpread(Spread(brush.Wrap()));
      QBrush result(gradient);
      result.setTransform(UnitToArea(area));
      return result;
    }
    case Brush::Kind::PathGradient: {
      if (area.width <= 0 || area.height <= 0) return Qt::NoBrush;
      const PointF c = brush.CentrePoint();
      // The focal point is the centre point in unit coordinates; the default centre gives (0.5,
      // 0.5). The circle of radius 0.5 about (0.5, 0.5) becomes the inscribed ellipse once the
      // transform is applied.
      const QPointF focal((c.x - area.x) / area.width, (c.y - area.y) / area.height);
      QRadialGradient gradient(QPointF(0.5, 0.5), 0.5, focal);
      const auto& colours = brush.StopColours();
      gradient.setColorAt(0, ToColour(colours.front()));
      gradient.setColorAt(1, ToColour(colours.back()));
      QBrush result(gradient);
      result.setTransform(UnitToArea(area));
      return result;
    }
  }
  return Qt::NoBrush;
}

QPen ToQPen(const Pen& pen) {
  // Flat caps add nothing beyond a line's end points, and miter joins keep rectangle corners
  // square.
  QPen result(ToColour(pen.colour), pen.width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  return result;
}

bool Smooths(int mode) {
  // Only these three modes turn on antialiasing; every other mode draws aliased.
  return mode == SmoothingModeHighQuality || mode == SmoothingModeAntiAlias || mode == SmoothingModeAntiAlias8x8;
}

QImage ThroughMatrix(const QImage& source, const ColourMatrix& matrix) {
  // The matrix works on straight-alpha values, so a premultiplied source is converted first.
  QImage result = source.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < result.height(); ++y) {
    auto* row = reinterpret_cast<quint32*>(result.scanLine(y));
    for (int x = 0; x < result.width(); ++x) row[x] = matrix.Apply(row[x]);
  }
  return result;
}

}  // namespace

std::string Font::ResolvedFamily() const {
  static const char* const kCjkFamily = "WenQuanYi Zen Hei";
  // Empty names and the listed names always resolve to kCjkFamily; any other name is used only
  // when installed and otherwise falls back to "sans-serif".
  if (family_.empty() || family_ == u"宋体" || family_ == u"MS Shell Dlg" || family_ == u"my") return kCjkFamily;
  const QString name = QString::fromUtf16(family_.data(), static_cast<qsizetype>(family_.size()));
  return QFontDatabase::hasFamily(name) ? name.toStdString() : std::string("sans-serif");
}

QFont FontOf(const Font& font) {
  QFont result;
  result.setFamilies({QString::fromStdString(font.ResolvedFamily())});
  result.setStyleHint(QFont::SansSerif);
  // lround rounds half away from zero and the size is at least 1 pixel: 12.5 becomes 13, and 0.4
  // becomes 1.
  result.setPixelSize(std::max(1, static_cast<int>(std::lround(font.PixelSize()))));
  result.setBold((font.Style() & FontStyleBold) != 0);
  result.setItalic((font.Style() & FontStyleItalic) != 0);
  result.setUnderline((font.Style() & FontStyleUnderline) != 0);
  result.setStrikeOut((font.Style() & FontStyleStrikeout) != 0);
  return result;
}

SizeF MeasureText(const Font& font, std::u16string_view text) {
  const QSizeF size = QFontMetricsF(FontOf(font)).size(0, QString::fromUtf16(text.data(), qsizetype(text.size())));
  return {float(size.width()), float(size.height())};
}

struct Canvas::Impl {
  QPainter painter;
  // The clip is kept here as a Region so that later Combine calls and GetClip work on the full
  // region, not on Qt's copy.
  std::optional<Region> clip;  // none: not clipped
  int smoothing = SmoothingModeDefault;

  // This is read at each drawing call, so SetSmoothingMode also changes the half-pixel shift of
  // later shapes.
  qreal Centre() const { return Smooths(smoothing) ? kSmoothCentre : kAliasedCentre; }

  bool Active() const { return painter.isActive(); }
  void ApplyClip() {
    // An infinite region turns clipping off instead of setting an unbounded clip region.
    if (!clip || clip->IsInfinite()) {
      painter.setClipping(false);
    } else {
      painter.setClipRegion(RegionOf(*clip));
    }
  }
  void Fill(const QPainterPath& path, const Brush& brush) {
    if (!Active()) return;
    painter.fillPath(path, ToQBrush(brush));
  }
  void Stroke(const QPainterPath& path, const Pen& pen) {
    if (!Active()) return;
    painter.strokePath(path, ToQPen(pen));
  }
};

Canvas::Canvas(Surface& surface) : impl_(std::make_unique<Impl>()) {
  if (surface.IsNull()) return;
  impl_->painter.begin(&ImageOf(surface.Pixels()));
  // Drawing coordinates are in the surface's space; subtracting its origin maps them onto the
  // image's pixels.
  impl_->painter.translate(-surface.Origin().x, -surface.Origin().y);
  // The canvas starts aliased, and only SetSmoothingMode turns antialiasing on.
  impl_->painter.setRenderHint(QPainter::Antialiasing, false);
}

Canvas::Canvas(Bitmap& bitmap) : impl_(std::make_unique<Impl>()) {
  if (bitmap.IsNull()) return;
  impl_->painter.begin(&ImageOf(bitmap));
  impl_->painter.setRenderHint(QPainter::Antialiasing, false);
}

Canvas::~Canvas() {
  if (impl_->Active()) impl_->painter.end();
}

bool Canvas::SetSmoothingMode(int mode) {
  // Values outside the range are refused and leave the mode unchanged. A valid mode is stored even
  // when the painter is inactive.
  if (mode < SmoothingModeDefault || mode > SmoothingModeAntiAlias8x8) return false;
  impl_->smoothing = mode;
  if (impl_->Active()) impl_->painter.setRenderHint(QPainter::Antialiasing, Smooths(mode));
  return true;
}

int Canvas::GetSmoothingMode() const { return impl_->smoothing; }

void Canvas::SetTextRenderingHint(int hint) {
  const bool aliased =
      hint == TextRenderingHintSingleBitPerPixelGridFit || hint == TextRenderingHintSingleBitPerPixel;
  if (impl_->Active()) impl_->painter.setRenderHint(QPainter::TextAntialiasing, !aliased);
}

void Canvas::SetClip(const Region& region, CombineMode mode) {
  // Combining with an infinite region makes the first clip equal to `region` for the usual modes;
  // later calls combine with the stored clip.
  if (mode == CombineMode::Replace || !impl_->clip) {
    Region current;  // infinite
    current.Combine(region, mode);
    impl_->clip = current;
  } else {
    impl_->clip->Combine(region, mode);
  }
  impl_->ApplyClip();
}

void Canvas::SetClip(const Rect& rect, CombineMode mode) { SetClip(Region(rect), mode); }
void Canvas::SetClip(const Path& path, CombineMode mode) { SetClip(Region(path), mode); }

void Canvas::ResetClip() {
  impl_->clip.reset();
  impl_->ApplyClip();
}

// With no clip set, the result is a default Region, which is infinite.
Region Canvas::GetClip() const { return impl_->clip ? *impl_->clip : Region(); }

void Canvas::FillRectangle(const Brush& brush, const RectF& rect) {
  QPainterPath path;
  path.addRect(VectorRect(rect, impl_->Centre()));
  impl_->Fill(path, brush);
}

void Canvas::FillEllipse(const Brush& brush, const RectF& rect) {
  QPainterPath path;
  path.addEllipse(VectorRect(rect, impl_->Centre()));
  impl_->Fill(path, brush);
}

void Canvas::FillPath(const Brush& brush, const Path& path) {
  impl_->Fill(PathOf(path).translated(impl_->Centre(), impl_->Centre()), brush);
}

void Canvas::FillRegion(const Brush& brush, const Region& region) {
  QPainterPath path;
  // Regions are whole pixels, so they take no half-pixel shift.
  path.addRegion(RegionOf(region));  // whole pixels: no half-pixel shift
  impl_->Fill(path, brush);
}

void Canvas::DrawLine(const Pen& pen, PointF from, PointF to) {
  QPainterPath path(VectorPoint(from, impl_->Centre()));
  path.lineTo(VectorPoint(to, impl_->Centre()));
  impl_->Stroke(path, pen);
}

void Canvas::DrawRectangle(const Pen& pen, const RectF& rect) {
  QPainterPath path;
  path.addRect(VectorRect(rect, impl_->Centre()));
  impl_->Stroke(path, pen);
}

void Canvas::DrawEllipse(const Pen& pen, const RectF& rect) {
  QPainterPath path;
  path.addEllipse(VectorRect(rect, impl_->Centre()));
  impl_->Stroke(path, pen);
}

void Canvas::DrawPath(const Pen& pen, const Path& path) {
  impl_->Stroke(PathOf(path).translated(impl_->Centre(), impl_->Centre()), pen);
}

void Canvas::DrawImage(const Bitmap& image, const RectF& destination, const RectF& source,
                       const ColourMatrix* matrix) {
  // A null image or an empty destination draws nothing.
  if (!impl_->Active() || image.IsNull() || destination.width <= 0 || destination.height <= 0) return;
  const QImage& pixels = ImageOf(image);
  QRectF from(source.x, source.y, source.width, source.height);
  from = from.intersected(QRectF(pixels.rect()));
  if (from.isEmpty()) return;
  // Keep the destination in step with a source cut at the image's edges.
  const qreal sx = destination.width / source.width;
  const qreal sy = destination.height / source.height;
  const QRectF to(destination.x + (from.x() - source.x) * sx, destination.y + (from.y() - source.y) * sy,
                  from.width() * sx, from.height() * sy);
  QPainter& painter = impl_->painter;
  // Smooth filtering is used only when the size actually changes. The hint stays set on the
  // painter after this call.
  const bool scaled = std::abs(from.width() - to.width()) > 1e-4 || std::abs(from.height() - to.height()) > 1e-4;
  painter.setRenderHint(QPainter::SmoothPixmapTransform, scaled);
  if (matrix == nullptr) {
    painter.drawImage(to, pixels, from);
    return;
  }
  // The matrix is applied only to the whole-pixel rectangle around `from`, and `from` is moved
  // into that copy's coordinates. For example, {2.5, 3, 10, 10} copies {2, 3, 11, 10} and reads
  // {0.5, 0, 10, 10} from it.
  const QRect whole = from.toAlignedRect();
  painter.drawImage(to, ThroughMatrix(pixels.copy(whole), *matrix), from.translated(-whole.topLeft()));
}

void Canvas::DrawString(std::u16string_view text, const Font& font, const RectF& layout,
                        const StringFormat& format, const Brush& brush) {
  if (!impl_->Active() || text.empty()) return;
  QPainter& painter = impl_->painter;
  const QString string = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
  // save and restore keep the font, pen and the layout clip below from leaking into later drawing.
  painter.save();
  painter.setFont(FontOf(font));
  // Text is painted with the pen, so the pen carries the brush, and a gradient brush colours the
  // glyphs.
  painter.setPen(QPen(ToQBrush(brush), 0));
  // Glyphs are grid-fitted at whole pixels, so text takes no half-pixel shift.
  if (layout.width == 0 && layout.height == 0) {
    // A zero-size layout anchors the text at its top-left point with no clip and no wrapping.
    painter.drawText(QRectF(layout.x, layout.y, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, string);
  } else {
    const QRectF area(layout.x, layout.y, layout.width, layout.height);
    auto flags = [](StringAlignment a, int near, int centre, int far) {
      // Near, and any other value, maps to left or top.
      return a == StringAlignment::Center ? centre : a == StringAlignment::Far ? far : near;
    };
    const int alignment = flags(format.alignment, Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight) |
                          flags(format.lineAlignment, Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom);
    // Text is clipped to the layout rectangle within the existing clip and wrapped at word
    // boundaries.
    painter.setClipRect(area, Qt::IntersectClip);
    painter.drawText(area, alignment | Qt::TextWordWrap, string);
  }
  painter.restore();
}

}  // namespace platform::paint
