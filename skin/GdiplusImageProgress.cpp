/*
 * SetImages builds a two-layer Style from the back and bar images, measuring each by loading it
 * once. The bar layer's rectangle is then narrowed to show the position's share of the bar image's
 * width. SetPos clamps the value, resizes the bar through UpdateBar and repaints. OnPaint draws
 * the Style over the rectangle that SetImages recorded, then the window text.
 */
#include "skin/GdiplusImageProgress.h"

#include "platform/paint/Canvas.h"
#include "skin/GdiPlusResource.h"
#include "skin/PaintValues.h"

using namespace platform::win;
namespace paint = platform::paint;

namespace {

constexpr int kModeNaturalSize = 1;

// Width and height of a PNG resource; 0 by 0 when it cannot be loaded.
paint::Size MeasureImage(unsigned id, const char16_t* type) {
  GdiPlusResource image;
  // Measuring uses only the low 16 bits of the id, while the layers receive the full id.
  if (!image.Load(id & 0xFFFF, type)) return {};
  return {image.bitmap->Width(), image.bitmap->Height()};
}

}  // namespace

GdiplusImageProgress::GdiplusImageProgress() : textFont{u"宋体", 10, 400, false, false} {}

GdiplusImageProgress::~GdiplusImageProgress() = default;

void GdiplusImageProgress::SetImages(unsigned barId, unsigned backId, const char16_t* type) {
  imageRect = GetClientRect();
  const paint::Size back = MeasureImage(backId, type);
  const paint::Size bar = MeasureImage(barId, type);
  const paint::Rect area = PaintRectOf(imageRect);
  Layer backLayer(area);
  backLayer.AddImage(int(backId), type, kModeNaturalSize, 0, 0, 0);
  imageStyle.layers.push_back(backLayer);
  Layer barLayer(area);
  // The bar is centred on the back image and moved one pixel right. For example, a 200 by 20 back
  // and a 180 by 10 bar give an offset of (200 - 180) / 2 + 1 = 11 across and (20 - 10) / 2 = 5
  // down.
  barLayer.AddImage(int(barId), type, kModeNaturalSize, 0, (back.width - bar.width) / 2 + 1,
                    (back.height - bar.height) / 2);
  imageStyle.layers.push_back(barLayer);
  // The bar is the newest layer. UpdateBar and BarWidthShown check this index against the layer
  // count before using it.
  barLayerIndex = int(imageStyle.layers.size()) - 1;
  barWidth = bar.width;
  imagesLoaded = true;
}

void GdiplusImageProgress::SetRange(int lower, int upper) {
  if (lower >= upper) return;
  rangeLower = lower;
  rangeUpper = upper;
}

int GdiplusImageProgress::SetPos(int pos) {
  // For example, with the range 0..100, pos 150 is stored as 100 and pos -5 as 0.
  position = pos <= rangeLower ? rangeLower : pos >= rangeUpper ? rangeUpper : pos;
  UpdateBar();
  Invalidate(true);
  return position;
}

void GdiplusImageProgress::UpdateBar() {
  if (barLayerIndex < 0 || barLayerIndex >= int(imageStyle.layers.size())) return;
  // Measured from the lower end of the range, so that any range fills the
  // bar from empty to full.
  const double span = double(rangeUpper) - double(rangeLower);
  // span is never 0, because SetRange refuses lower >= upper and the defaults are 0..100. For
  // example, range 10..20, position 15 and barWidth 180 give a fraction of 0.5 and a width of 90.
  const float fraction = float((double(position) - double(rangeLower)) / span);
  Layer& bar = imageStyle.layers[std::size_t(barLayerIndex)];
  bar.rect.width = int(fraction * float(barWidth));
  bar.ResetOps(barOpIndex);
  // Every layer is reset, not only the bar's, so the next Draw renders the whole Style with the
  // new width.
  for (Layer& layer : imageStyle.layers) layer.cached = 0;
}

int GdiplusImageProgress::BarWidthShown() const {
  if (barLayerIndex < 0 || barLayerIndex >= int(imageStyle.layers.size())) return 0;
  return imageStyle.layers[std::size_t(barLayerIndex)].rect.width;
}

void GdiplusImageProgress::OnPaint(paint::Surface& surface) {
  imageStyle.Draw(surface, PaintRectOf(imageRect));
  const std::u16string text = GetWindowText();
  if (text.empty()) return;
  // The window text from the top left of the moved client rectangle.
  const Rect client = GetClientRect();
  paint::Canvas canvas(surface);
  const paint::RectF layout(float(client.x + textOffsetX), float(client.y + textOffsetY), float(client.width),
                            float(client.height));
  canvas.DrawString(text, PaintFontOf(textFont), layout, {}, paint::Brush::Solid(OpaqueArgbOf(textColour)));
}

bool GdiplusImageProgress::OnEraseBkgnd(paint::Surface&) { return true; }
