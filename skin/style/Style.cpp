/*
 * Paints a Style through one MemDC and one anti-aliased canvas on its surface, each layer either
 * copying its cached capture or rendering, which may capture it.
 */
#include "skin/style/Style.h"

#include "platform/paint/Canvas.h"
#include "skin/style/MemDC.h"

Style::Style() { layers.reserve(5); }

void Style::Draw(platform::paint::Surface& dc, const platform::paint::Rect& rect) {
  MemDC memDC(dc, rect);
  // The canvas ends before the MemDC copies its surface back.
  platform::paint::Canvas graphics(memDC.surface());
  graphics.SetSmoothingMode(platform::paint::SmoothingModeAntiAlias);
  graphics.SetTextRenderingHint(platform::paint::TextRenderingHintClearTypeGridFit);
  for (Layer& layer : layers) {
    // cached is set only by a render that covered the whole layer.
    if (layer.cached != 0) {
      layer.DrawCache(memDC);
    } else {
      layer.Render(graphics, memDC);
    }
  }
}
