/*
 * Keeps a GDI+-style path as a QPainterPath plus a flag telling whether an open figure exists. The
 * flag decides whether a line or arc continues the current subpath or starts a new one. Closed
 * shapes, CloseFigure and Reset clear the flag; AddLine and AddArc set it. Arc angles are
 * converted from GDI+'s clockwise, on-the-ellipse angles to Qt's parametric, counter-clockwise
 * ones before the arc is added. PathOf hands the QPainterPath to the rest of the drawing layer.
 */
#include "platform/paint/Path.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/paint/QtAccess.h"

namespace platform::paint {

struct Path::Impl {
  QPainterPath path;
  // True from AddLine or AddArc until a closed shape, CloseFigure or Reset; copied along with the
  // path.
  bool figureOpen = false;
};

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

// GDI+ angles are taken to the point on the ellipse (clockwise, y down);
// Qt's run counter-clockwise and are parametric on a stretched circle.
double ParametricAngle(double degrees, double halfWidth, double halfHeight) {
  const double a = degrees * kDegree;
  // The parametric angle t puts the point (halfWidth cos t, halfHeight sin t) at geometric angle
  // a. For example, with half sizes 10 and 5, 45 degrees gives atan2(7.07, 3.54), about 63.4
  // degrees.
  const double t = std::atan2(std::sin(a) * halfWidth, std::cos(a) * halfHeight);
  // Keep t in the same turn as the geometric angle so sweeps keep their size.
  const double turns = std::floor(a / (2 * std::numbers::pi) + 0.5);
  double result = t + turns * 2 * std::numbers::pi;
  // atan2 returns -180 to 180 degrees; these steps keep the result within half a turn of a.
  if (result - a > std::numbers::pi) result -= 2 * std::numbers::pi;
  if (a - result > std::numbers::pi) result += 2 * std::numbers::pi;
  return result / kDegree;
}

}  // namespace

Path::Path(FillMode fillMode) : impl_(std::make_unique<Impl>()) {
  impl_->path.setFillRule(fillMode == FillMode::Alternate ? Qt::OddEvenFill : Qt::WindingFill);
}

Path::Path(const Path& other) : impl_(std::make_unique<Impl>(*other.impl_)) {}

Path& Path::operator=(const Path& other) {
  if (this != &other) *impl_ = *other.impl_;
  return *this;
}

Path::~Path() = default;

void Path::AddRectangle(const RectF& r) {
  // A zero or negative width or height adds nothing and leaves the open-figure flag as it was.
  if (r.width <= 0 || r.height <= 0) return;
  impl_->path.addRect(QRectF(r.x, r.y, r.width, r.height));
  impl_->figureOpen = false;
}

void Path::AddEllipse(const RectF& r) {
  impl_->path.addEllipse(QRectF(r.x, r.y, r.width, r.height));
  impl_->figureOpen = false;
}

void Path::AddPolygon(std::span<const PointF> points) {
  if (points.size() < 2) return;
  impl_->path.moveTo(points[0].x, points[0].y);
  for (std::size_t i = 1; i < points.size(); ++i) impl_->path.lineTo(points[i].x, points[i].y);
  impl_->path.closeSubpath();
  impl_->figureOpen = false;
}

void Path::AddLine(PointF from, PointF to) {
  // With an open figure, the new line is joined to it by a segment from its last point to from.
  if (impl_->figureOpen) {
    impl_->path.lineTo(from.x, from.y);
  } else {
    impl_->path.moveTo(from.x, from.y);
  }
  impl_->path.lineTo(to.x, to.y);
  impl_->figureOpen = true;
}

void Path::AddArc(const RectF& r, float startAngle, float sweepAngle) {
  if (r.width <= 0 || r.height <= 0) return;
  const QRectF rect(r.x, r.y, r.width, r.height);
  // Sweeps beyond a full turn are cut to one. A full sweep takes end as start plus sweep, because
  // mapping start + 360 would land on start's angle again.
  double sweep = std::clamp<double>(sweepAngle, -360.0, 360.0);
  const double start = ParametricAngle(startAngle, r.width / 2, r.height / 2);
  double end = std::abs(sweep) >= 360.0 ? start + sweep : ParametricAngle(startAngle + sweep, r.width / 2, r.height / 2);
  // Mapping can put end on the wrong side of start for a short sweep; adding or subtracting a turn
  // keeps the arc running in the sweep's direction.
  if (sweep > 0 && end < start) end += 360.0;
  if (sweep < 0 && end > start) end -= 360.0;
  QPainterPath& path = impl_->path;
  // arcTo joins the open figure with a line to the arc's start.
  if (!impl_->figureOpen) path.arcMoveTo(rect, -start);
  // Qt angles run counter-clockwise on screen, so start and sweep are negated to run clockwise as
  // GDI+ ones do.
  path.arcTo(rect, -start, -(end - start));
  impl_->figureOpen = true;
}

void Path::CloseFigure() {
  if (impl_->figureOpen) impl_->path.closeSubpath();
  impl_->figureOpen = false;
}

void Path::Reset() {
  // Reset empties the figures but keeps the fill mode chosen at construction.
  const Qt::FillRule rule = impl_->path.fillRule();
  impl_->path = QPainterPath();
  impl_->path.setFillRule(rule);
  impl_->figureOpen = false;
}

FillMode Path::GetFillMode() const {
  return impl_->path.fillRule() == Qt::OddEvenFill ? FillMode::Alternate : FillMode::Winding;
}

bool Path::IsEmpty() const { return impl_->path.isEmpty(); }

RectF Path::Bounds() const {
  const QRectF b = impl_->path.boundingRect();
  return {float(b.x()), float(b.y()), float(b.width()), float(b.height())};
}

PointF Path::LastPoint() const {
  // Qt's current position is the end of the last element added, or the start point after a closed
  // subpath.
  const QPointF p = impl_->path.currentPosition();
  return {float(p.x()), float(p.y())};
}

const QPainterPath& PathOf(const Path& path) { return path.impl().path; }

}  // namespace platform::paint
