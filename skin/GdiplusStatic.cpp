#include "skin/GdiplusStatic.h"

#include "platform/paint/Canvas.h"
#include "skin/PaintValues.h"

using namespace platform::win;
namespace paint = platform::paint;

const GdiplusStatic::RuntimeClass& GdiplusStatic::GetRuntimeClass() {
  static const RuntimeClass record{"GdiplusStatic", "CStatic"};
  return record;
}

bool GdiplusStatic::OnEraseBkgnd(paint::Surface&) { return true; }

void GdiplusStatic::DrawItem(paint::Surface& surface, const DrawItemState&) {
  const Rect client = GetClientRect();
  // The colour key of the skinned dialogs is left unpainted here: clear the
  // client area, then draw the text over it in one pass.
  paint::Surface memory({client.width, client.height});
  {
    paint::Canvas canvas(memory);
    canvas.DrawString(GetWindowText(), PaintFontOf(textFont.value_or(GetFont())),
                      paint::RectF(0, 0, 0, 0), {},
                      paint::Brush::Solid(OpaqueArgbOf(textColour)));
  }
  surface.CopyFrom(memory, PaintRectOf(client), {0, 0});
}
