// The dispatcher and the shape, gradient, bar and region operations.
#include <array>
#include <optional>

#include "skin/style/Layer.h"
#include "skin/style/ShapeRoutines.h"
#include "skin/style/SmoothingScope.h"

using platform::paint::Argb;
using platform::paint::Brush;
using platform::paint::CombineMode;
using platform::paint::LinearGradientMode;
using platform::paint::Path;
using platform::paint::PointF;
using platform::paint::Rect;
using platform::paint::RectF;
using platform::paint::Region;
using platform::paint::WrapMode;

namespace {

// A linear gradient in one of the four directions; none for any other.
std::optional<Brush> LinearGradient(const Rect& area, Argb from, Argb to, int direction) {
  // Directions 0 to 3 map onto LinearGradientMode by cast; any other value gives no brush, so the
  // caller draws nothing.
  if (direction < 0 || direction > 3) return std::nullopt;
  return Brush::LinearGradient(area, from, to, static_cast<LinearGradientMode>(direction));
}

// The figure and gradient of one edge bar or bevel (kinds 12 to 19).
struct EdgeFigure {
  // True for bevels, which fill the trapezoid in points; false for bars, which fill the gradient
  // rectangle itself.
  bool polygon;
  std::array<PointF, 4> points;  // the polygon, when polygon
  Rect gradient;                 // also the bar's rectangle
  LinearGradientMode direction;
};

// Bars are strips of thickness t along one edge; bevels are trapezoids whose inner edge is
// shortened by t at each end. E.g. r = (0, 0, 100, 20), t = 4: the top bar is (0, 0, 100, 4), the
// top bevel (0,0), (100,0), (96,4), (4,4).
EdgeFigure EdgeFigureOf(int kind, const Rect& r, int t) {
  const int x = r.x, y = r.y, w = r.width, h = r.height;
  auto p = [](int px, int py) { return PointF{float(px), float(py)}; };
  const Rect top{x, y, w, t}, left{x, y, t, h}, right{x + w - t, y, t, h}, bottom{x, y + h - t, w, t};
  const auto vertical = LinearGradientMode::Vertical;
  const auto horizontal = LinearGradientMode::Horizontal;
  switch (kind) {
    case OpTopBar: return {false, {}, top, vertical};
    case OpLeftBar: return {false, {}, left, horizontal};
    case OpRightBar: return {false, {}, right, horizontal};
    case OpBottomBar: return {false, {}, bottom, vertical};
    case OpTopBevel: return {true, {p(x, y), p(x + w, y), p(x + w - t, y + t), p(x + t, y + t)}, top, vertical};
    case OpLeftBevel: return {true, {p(x, y), p(x + t, y + t), p(x + t, y + h - t), p(x, y + h)}, left, horizontal};
    case OpRightBevel:
      return {true, {p(x + w - t, y + t), p(x + w, y), p(x + w, y + h), p(x + w - t, y + h - t)}, right, horizontal};
    // From ExecuteOp only OpBottomBevel reaches here.
    default:
      return {true, {p(x + t, y + h - t), p(x + w - t, y + h - t), p(x + w, y + h), p(x, y + h)}, bottom, vertical};
  }
}

}  // namespace

void Layer::ExecuteOp() {
  DrawOp& op = *currentOp;
  // Each case reads its inputs from currentOp, which Render sets after filling in the rectangle
  // and shape defaults.
  switch (op.kind) {
    case OpSolidFill: FillShape(Brush::Solid(op.colour1)); break;
    case OpRadialGradient: FillRadialGradient(); break;
    case OpLinearGradient: FillLinearGradient(); break;
    case OpThreeColourGradient: FillThreeColourGradient(); break;
    case OpRepeatingGradient: FillRepeatingGradient(); break;
    case OpImage: DrawImageOp(); break;
    case OpText: DrawTextOp(); break;
    case OpHaloText: DrawHaloText(); break;
    case OpShadow: DrawShadow(RegionOfOp(op.regionIndex1), op.param); break;
    case OpSmoothingMode: graphics->SetSmoothingMode(op.param); break;
    case OpAntiAlias: graphics->SetSmoothingMode(platform::paint::SmoothingModeAntiAlias); break;
    case OpColourEffect: ApplyColourEffect(op.param); break;
    case OpTopBar: case OpLeftBar: case OpRightBar: case OpBottomBar:
    case OpTopBevel: case OpLeftBevel: case OpRightBevel: case OpBottomBevel: DrawEdgeGradient(); break;
    case OpShapeRegion: MakeShapeRegion(); break;
    // regionIndex2's region is the source and regionIndex1's the target, which is changed in
    // place.
    case OpCombineRegions: CombineRegions(RegionOfOp(op.regionIndex2), RegionOfOp(op.regionIndex1)); break;
    case OpCombineToNew: CombineToNew(); break;
    case OpClipToRegion: ClipToRegion(); break;
    // Replace drops any clip set by OpClipToRegion and restores the layer-shape clip for later
    // operations.
    case OpClipToLayerShape: ClipToShape(borders[0], *graphics, CombineMode::Replace, rect); break;
    default: break;  // unknown kinds draw nothing
  }
}

void Layer::FillShape(const Brush& brush) {
  const Rect& r = currentOp->rect;
  if (!HasArea(r)) return;
  // The fill follows the layer shape in borders[0], not the operation's own shape field.
  switch (borders[0].shape) {
    case ShapeRect: graphics->FillRectangle(brush, r); break;
    case ShapeEllipse: graphics->FillEllipse(brush, r); break;
    case ShapeRounded:
    case ShapeRoundedFilled: FillRoundShape(*graphics, borders[0], brush, currentOp->colour1, r); break;
    default: break;
  }
}

void Layer::FillRadialGradient() {
  const DrawOp& op = *currentOp;
  const Rect& r = op.rect;
  if (!HasArea(r)) return;
  Path path;
  path.AddEllipse(r);
  Brush brush = Brush::PathGradient(r);
  // The centre uses integer halves: r = (10, 10, 25, 15) gives (22, 17).
  brush.SetCenterPoint({float(r.x + r.width / 2), float(r.y + r.height / 2)});
  brush.SetSurroundColour(op.colour2);
  brush.SetCenterColour(op.colour1);
  graphics->FillPath(brush, path);
}

void Layer::FillLinearGradient() {
  const DrawOp& op = *currentOp;
  std::optional<Brush> brush = LinearGradient(op.rect, op.colour1, op.colour2, op.param);
  if (!brush || !HasArea(op.rect)) return;
  brush->SetWrapMode(WrapMode::Clamp);
  // A non-negative value1 holds colour1 flat up to value1, then blends to colour2; a negative one
  // blends first and holds colour2 from value1 + 1. E.g. 0.3 keeps colour1 over the first 30%,
  // -0.25 reaches colour2 at 75%.
  if (op.value1 >= 0) {
    brush->SetPresetBlend({op.colour1, op.colour1, op.colour2}, {0.0f, op.value1, 1.0f});
  } else {
    brush->SetPresetBlend({op.colour1, op.colour2, op.colour2}, {0.0f, op.value1 + 1, 1.0f});
  }
  FillShape(*brush);
}

void Layer::FillThreeColourGradient() {
  const DrawOp& op = *currentOp;
  // The black and white end colours only create the brush; the preset blend replaces them with
  // colour1, colour2 at value1, and colour3.
  std::optional<Brush> brush = LinearGradient(op.rect, 0xFF000000u, 0xFFFFFFFFu, op.param);
  if (!brush || !HasArea(op.rect)) return;
  brush->SetPresetBlend({op.colour1, op.colour2, op.colour3}, {0.0f, op.value1, 1.0f});
  FillShape(*brush);
}

void Layer::FillRepeatingGradient() {
  const DrawOp& op = *currentOp;
  if (op.param <= 0 || !HasArea(op.rect)) return;
  // The gradient spans a band param pixels wide from the rectangle's left edge, so param sets the
  // period; each band runs colour1, colour2 at its middle, colour3.
  const Rect band{op.rect.x, op.rect.y, op.param, op.rect.height};
  Brush brush = Brush::LinearGradient(band, 0xFF000000u, 0xFFFFFFFFu, LinearGradientMode::Horizontal);
  brush.SetPresetBlend({op.colour1, op.colour2, op.colour3}, {0.0f, 0.5f, 1.0f});
  FillShape(brush);
}

void Layer::DrawEdgeGradient() {
  const DrawOp& op = *currentOp;
  const int t = op.param;
  if (t <= 0 || !HasArea(op.rect)) return;
  const EdgeFigure figure = EdgeFigureOf(op.kind, op.rect, t);
  Path path;
  if (figure.polygon) {
    path.AddPolygon(figure.points);
  } else {
    path.AddRectangle(figure.gradient);
  }
  // Without a middle stop (value2 0) the bar blends straight from colour1 to colour3; otherwise
  // value1 to value3 place the three colours.
  Brush brush = Brush::LinearGradient(figure.gradient, op.colour1, op.colour3, figure.direction);
  if (op.value2 != 0) brush.SetPresetBlend({op.colour1, op.colour2, op.colour3}, {op.value1, op.value2, op.value3});
  SmoothingScope smoothing(*graphics);
  // The figure is filled with smoothing turned off, so its edges are not anti-aliased.
  graphics->SetSmoothingMode(platform::paint::SmoothingModeNone);
  graphics->FillPath(brush, path);
}

void Layer::MakeShapeRegion() {
  Path path;
  AddShapePath(path);
  // ShapeRoundedFilled, unknown shapes or an empty rectangle leave the path empty, and the region
  // made from it still replaces any old one.
  currentOp->region = Region(path);
}

void Layer::CombineToNew() {
  DrawOp& op = *currentOp;
  const Region* first = RegionOfOp(op.regionIndex1);
  const Region* second = RegionOfOp(op.regionIndex2);
  if (first == nullptr || second == nullptr) return;
  // The first operand is copied, so both operands stay as they were and only this operation's
  // region changes.
  Region combined = *first;
  CombineRegions(second, &combined);
  op.region = std::move(combined);
}

void Layer::ClipToRegion() {
  // Replace discards the layer-shape clip, so later drawing is limited to this region alone until
  // OpClipToLayerShape.
  if (const Region* clip = RegionOfOp(currentOp->regionIndex1)) graphics->SetClip(*clip, CombineMode::Replace);
}

void Layer::AddShapePath(Path& path) {
  const DrawOp& op = *currentOp;
  const Rect& r = op.rect;
  if (!HasArea(r)) return;
  switch (op.shape) {
    case ShapeRect: path.AddRectangle(r); break;
    case ShapeEllipse: path.AddEllipse(r); break;
    // Rounded rectangles take the outer border's radius, whatever the operation's rectangle.
    case ShapeRounded: AddRoundRectPath(borders[0], path, r.x, r.y, r.width, r.height); break;
    default: break;  // ShapeRoundedFilled and unknown shapes: an empty path
  }
}

void Layer::CombineRegions(const Region* source, Region* target) {
  const int mode = currentOp->param;
  // Modes 1 to 5 pass on to Combine unchanged; any other mode leaves the target as it was.
  if (source == nullptr || target == nullptr || mode < 1 || mode > 5) return;
  target->Combine(*source, mode);
}
