#pragma once
// A vector path with GDI+ figure semantics: rectangles, ellipses and polygons
// are closed figures of their own; arcs and lines join the open figure (a
// line from its last point to the new start) until CloseFigure. Coordinates
// are GDI+ ones (pixel centres on integers). UI thread only.
#include <memory>
#include <span>

#include "platform/paint/Geometry.h"

namespace platform::paint {

enum class FillMode { Alternate = 0, Winding = 1 };

class Path {
 public:
  explicit Path(FillMode fillMode = FillMode::Alternate);
  Path(const Path& other);
  Path& operator=(const Path& other);
  ~Path();

  void AddRectangle(const RectF& rect);
  void AddEllipse(const RectF& rect);
  // A closed polygon; fewer than two points add nothing.
  void AddPolygon(std::span<const PointF> points);
  void AddLine(PointF from, PointF to);
  // Arc of the ellipse inscribed in rect. Angles in degrees, clockwise from
  // the positive x axis (y points down), measured to the point on the
  // ellipse; a sweep of 360 or more is the whole ellipse. An arc of zero
  // width or height adds nothing.
  void AddArc(const RectF& rect, float startAngle, float sweepAngle);
  // Closes the open figure (if any); the next arc or line starts a new one.
  void CloseFigure();
  // Removes every figure.
  void Reset();

  FillMode GetFillMode() const;
  bool IsEmpty() const;
  RectF Bounds() const;
  // Current point of the open figure, or of the last figure.
  PointF LastPoint() const;

  struct Impl;
  Impl& impl() const { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::paint
