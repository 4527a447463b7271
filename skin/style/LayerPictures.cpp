// The image, colour-effect, text, halo-text and shadow operations.
#include <algorithm>
#include <cmath>

#include "platform/paint/Font.h"
#include "skin/GdiPlusResource.h"
#include "skin/style/Blur.h"
#include "skin/style/ColourEffects.h"
#include "skin/style/Layer.h"
#include "skin/style/ShapeRoutines.h"

using platform::paint::Bitmap;
using platform::paint::Brush;
using platform::paint::Font;
using platform::paint::PixelFormat;
using platform::paint::Rect;
using platform::paint::RectF;
using platform::paint::Region;
using platform::paint::StringAlignment;
using platform::paint::StringFormat;

namespace {

// The element at index, or null for a negative index or one past the end, so a param naming no
// item skips the operation.
template <typename T>
const T* ItemAt(const std::vector<T>& items, int index) {
  return index >= 0 && index < static_cast<int>(items.size()) ? &items[index] : nullptr;
}

Font FontOf(const TextItem& item) { return Font(item.fontFamily, float(item.size), item.fontStyle); }

StringFormat FormatOf(int align) {
  StringFormat format;
  // Values 0 to 2 set the horizontal and the vertical alignment alike; any other value keeps the
  // default-constructed format.
  if (align >= 0 && align <= 2) format.alignment = format.lineAlignment = static_cast<StringAlignment>(align);
  return format;
}

}  // namespace

// Draws at the layer's rectangle, not the operation's: a 100 x 40 image with insets (10, 5) gives
// source (10, 5, 90, 35); in a 50 x 20 layer the destination is 50 x 20, and mode 1 cuts the
// source to (10, 5, 50, 20) for a 1:1 copy while other modes scale all of 90 x 35 into it.
void Layer::DrawImageOp() {
  const ImageItem* item = ItemAt(images, currentOp->param);
  if (item == nullptr) return;
  const platform::paint::ColourMatrix* matrix = EffectMatrix(item->effect);
  // Effect 0 draws without a matrix; a nonzero effect that has no matrix draws nothing.
  if (item->effect != 0 && matrix == nullptr) return;
  GdiPlusResource resource;
  // Only the id's low 16 bits are used.
  if (!resource.Load(unsigned(item->resourceId) & 0xFFFFu, item->resourceType)) return;
  // image refers into resource, so the draw must happen while resource is still in scope.
  const Bitmap& image = *resource.bitmap;
  RectF source(float(item->insetX), float(item->insetY), float(image.Width() - item->insetX),
               float(image.Height() - item->insetY));
  // Insets as large as the image leave no source, and nothing is drawn.
  if (source.width <= 0 || source.height <= 0) return;
  const RectF destination(float(rect.x + item->offsetX), float(rect.y + item->offsetY),
                          std::min(float(rect.width), source.width), std::min(float(rect.height), source.height));
  if (item->mode == 1) {
    source.width = destination.width;
    source.height = destination.height;
  }
  graphics->DrawImage(image, destination, source, matrix);
}

// Recolours the pixels under the operation's rectangle: the source is the
// same rectangle of the surface drawn so far.
void Layer::ApplyColourEffect(int effect) {
  const platform::paint::ColourMatrix* matrix = EffectMatrix(effect);
  const Rect& r = currentOp->rect;
  if (matrix == nullptr || !HasArea(r)) return;
  // A snapshot of the surface, so the effect reads only the pixels drawn before it.
  std::unique_ptr<Bitmap> bitmap = CreateBitmapFromMemDC(*memDC);
  if (!bitmap) return;
  const platform::paint::Point origin = memDC->surface().Origin();
  // The bitmap's pixel (0, 0) is the surface origin, so the source subtracts it: origin (100, 50)
  // and r (120, 60, 30, 10) give source (20, 10, 30, 10).
  const RectF source(float(r.x - origin.x), float(r.y - origin.y), float(r.width), float(r.height));
  graphics->DrawImage(*bitmap, r, source, matrix);
}

void Layer::DrawTextOp() {
  const TextItem* item = ItemAt(texts, currentOp->param);
  if (item == nullptr || item->size <= 0) return;
  const Rect& r = currentOp->rect;
  // Margins come off both sides: width 100 with marginX 8 leaves 84; margins that leave nothing
  // skip the draw.
  const RectF layout(r.x + item->marginX, r.y + item->marginY, r.width - 2 * item->marginX,
                     r.height - 2 * item->marginY);
  if (layout.width <= 0 || layout.height <= 0) return;
  graphics->DrawString(item->text, FontOf(*item), layout, FormatOf(item->align), Brush::Solid(currentOp->colour1));
}

void Layer::DrawHaloText() {
  const DrawOp& op = *currentOp;
  const TextItem* item = ItemAt(texts, op.param);
  // A nonzero value1 skips the operation.
  if (item == nullptr || item->size <= 0 || op.value1 != 0) return;
  const Font font = FontOf(*item);
  const StringFormat format;
  const float ox = op.rect.x + item->marginX;
  const float oy = op.rect.y + item->marginY;
  const int r = static_cast<int>(op.value2);  // truncated toward zero
  const Brush halo = Brush::Solid(op.colour2);
  // The halo is the text in colour2 at every whole-pixel offset from -r to r on both axes, (2r +
  // 1)^2 draws, 9 for r = 1; a negative r gives none. colour1 then draws it unshifted on top.
  for (int i = 0; i <= 2 * r; ++i) {
    for (int j = 0; j <= 2 * r; ++j) {
      graphics->DrawString(item->text, font, RectF(ox + i - r, oy + j - r, 0, 0), format, halo);
    }
  }
  graphics->DrawString(item->text, font, RectF(ox, oy, 0, 0), format, Brush::Solid(op.colour1));
}

// The silhouette is drawn in the layer's own frame from a moved copy of the
// region: the region keeps its place for later operations and renders.
void Layer::DrawShadow(const Region* region, int radius) {
  if (region == nullptr || radius < 0 || !HasArea(rect)) return;
  // Both bitmaps are the layer's size: the silhouette is colour1 wherever the moved region covers
  // it, and it goes through BlurBitmap with radius into result, which is drawn over the layer's
  // rectangle.
  Bitmap silhouette(rect.width, rect.height, PixelFormat::Argb);
  Bitmap result(rect.width, rect.height, PixelFormat::Argb);
  if (silhouette.IsNull() || result.IsNull()) return;
  Region moved = *region;
  moved.Translate(-rect.x, -rect.y);
  {
    platform::paint::Canvas canvas(silhouette);
    canvas.SetClip(moved, platform::paint::CombineMode::Replace);
    canvas.FillRectangle(Brush::Solid(currentOp->colour1), RectF(0, 0, float(rect.width), float(rect.height)));
  }
  BlurBitmap(result, silhouette, radius);
  graphics->DrawImage(result, rect, RectF(0, 0, float(rect.width), float(rect.height)));
}
