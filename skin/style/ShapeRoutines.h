#pragma once
// Shape primitives shared by layer rendering and the drawing operations.
// Rectangles are (x, y, width, height) in the canvas's logical coordinates;
// vector geometry has pixel centres on integers. Nothing here keeps state.
// Shapes of zero or negative width or height draw, clip or add nothing
// (ClipToShape: an empty clip). UI thread only.
#include <memory>

#include "platform/paint/Bitmap.h"
#include "platform/paint/Brush.h"
#include "platform/paint/Canvas.h"
#include "platform/paint/Geometry.h"
#include "platform/paint/Path.h"
#include "platform/paint/Region.h"
#include "skin/style/Border.h"
#include "skin/style/MemDC.h"

// True when rect has pixels: a width and a height above zero.
inline bool HasArea(const platform::paint::Rect& rect) { return rect.width > 0 && rect.height > 0; }

// One border by its shape: ShapeRect draws the bevel (colour top and left,
// colour2 right and bottom) and then the rounded outline in colour (empty at
// radius 0, so the bevel shows); ShapeEllipse a 1-pixel ellipse around
// (x - 1, y - 1, w + 1, h + 1); ShapeRoundedFilled fills, in colour, the
// part of the rectangle outside the rounded shape of the inner rectangle
// (inset by 1 when thickness >= 2), then the outline; ShapeRounded and any
// other value the rounded outline.
void DrawBorder(platform::paint::Canvas& graphics, const Border& border, platform::paint::Argb colour,
                platform::paint::Argb colour2, int thickness, platform::paint::Rect rect);
// thickness 1-pixel rings from the outside in: left and top lines in light,
// right and bottom lines in dark. Drawing stops at a ring of no size.
void DrawBevel(platform::paint::Canvas& graphics, platform::paint::Argb light, platform::paint::Argb dark,
               int thickness, platform::paint::Rect rect);
// The rounded outline (AddRoundRectPath) in colour, then thickness - 1 inner
// rings each drawn narrowed and then also lowered; rings other than the
// first and the last are drawn without anti-aliasing.
void DrawRoundOutline(platform::paint::Canvas& graphics, const Border& border, platform::paint::Argb colour,
                      int thickness, platform::paint::Rect rect);
// Fills the rounded figure with brush and outlines it with a 1-pixel pen of
// outlineColour.
void FillRoundShape(platform::paint::Canvas& graphics, const Border& border, const platform::paint::Brush& brush,
                    platform::paint::Argb outlineColour, platform::paint::Rect rect);
// Replaces path's figures with the rounded rectangle of border.radius over
// (x, y, w, h). When the diameter 2r exceeds w or h: the ellipse
// (x, y + q, w, h - 2q), q = 2r / w. Otherwise four 90-degree corner arcs of
// diameter 2r (21 for the right and bottom arcs at radius 10), the outer
// edges at x + w - 1 and y + h - 1. A radius of 0 or less gives empty arcs
// and so an empty path; a width or height of 0 or less an empty path.
void AddRoundRectPath(const Border& border, platform::paint::Path& path, int x, int y, int width, int height);
// The window-system region of border's shape over rect, set as the clip by
// mode: ShapeRect the pixels x..x+w, y..y+h; ShapeEllipse the ellipse of
// (x - 1, y - 1) to (x + w + 2, y + h + 2); any other shape the rounded
// rectangle with corner ellipses 2r + 1 wide (two intersected ones when
// w < 2r).
void ClipToShape(const Border& border, platform::paint::Canvas& graphics, platform::paint::CombineMode mode,
                 platform::paint::Rect rect);
// The region ClipToShape would set.
platform::paint::Region ShapeClipRegion(const Border& border, const platform::paint::Rect& rect);
// A straight-alpha copy of memDC's whole surface, pixel (0, 0) its painted
// rectangle's top-left corner; later drawing does not change it. Null when
// the surface is null or the copy cannot be allocated.
std::unique_ptr<platform::paint::Bitmap> CreateBitmapFromMemDC(const MemDC& memDC);
