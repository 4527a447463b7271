// Rendering a layer: clip, operations, borders, capture.
#include "skin/style/Layer.h"

#include "skin/style/ShapeRoutines.h"

using platform::paint::Rect;

void Layer::Render(platform::paint::Canvas& canvas, MemDC& target) {
  if (!HasArea(rect)) return;
  memDC = &target;
  graphics = &canvas;
  ClipToShape(borders[0], canvas, platform::paint::CombineMode::Replace, rect);
  for (DrawOp& op : ops) {
    ApplyOpDefaults(op);
    currentOp = &op;
    ExecuteOp();
  }
  canvas.ResetClip();
  DrawBorders();
  Capture();
  currentOp = nullptr;
  graphics = nullptr;
  memDC = nullptr;
}

void Layer::ApplyOpDefaults(DrawOp& op) const {
  if (op.rect.width == 0 && op.rect.height == 0) op.rect = rect;
  if (op.shape == 0) op.shape = borders[0].shape;
}

// Only a render that covered the whole layer becomes the cached picture: a
// partial paint, or a capture that cannot be allocated, leaves the layer
// uncached so that it renders again at the next paint.
void Layer::Capture() {
  cached = 0;
  cache = platform::paint::Surface();
  if (!memDC->Covers(rect)) return;
  platform::paint::Surface capture({rect.width, rect.height});
  if (capture.IsNull()) return;
  capture.CopyFrom(memDC->surface(), Rect{0, 0, rect.width, rect.height}, {rect.x, rect.y});
  cache = std::move(capture);
  cached = 1;
}

void Layer::DrawCache(MemDC& target) const {
  target.surface().CopyFrom(cache, rect, {0, 0});
}

void Layer::DrawBorders() {
  Rect r = rect;
  for (std::size_t i = 0; i < borders.size(); ++i) {
    const Border& border = borders[i];
    const int t = border.thickness;
    if (t <= 0) continue;
    int drawn = t;
    if (i + 1 < borders.size()) {
      const Border& inner = borders[i + 1];
      if (inner.shape != ShapeRect && inner.thickness > 0 && platform::paint::AlphaOf(inner.colour) == 0xFF) {
        drawn = t + 1;
      }
    }
    DrawBorder(*graphics, border, border.colour, border.colour2, drawn, r);
    r = {r.x + t, r.y + t, r.width - 2 * t, r.height - 2 * t};
  }
}

platform::paint::Region* Layer::RegionOfOp(int index) {
  if (index < 0 || index >= static_cast<int>(ops.size()) || !ops[index].region) return nullptr;
  return &*ops[index].region;
}
