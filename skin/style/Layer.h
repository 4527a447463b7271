#pragma once
// One layer of a Style: a rectangle, three nested borders, an ordered list
// of drawing operations with the text and image records they refer to, and
// a capture of its last complete rendering.
//
// Layers are values: a copy (appending to a Style, or the Style's storage
// growing) has its own regions and no capture, and renders afresh at its
// next paint. Owners address layers and operations by index and may write
// the public fields between paints (the progress bar changes rect.width,
// then calls ResetOps).
//
// Drawing conventions, common to every operation:
// - Vector geometry (fills, outlines, gradients, paths) has pixel centres on
//   integer coordinates, as platform::paint::Canvas draws it: a rectangle
//   (x, y, w, h) reaches from the centre of pixel x to the centre of pixel
//   x + w. Images and clips sit on pixel edges.
// - The layer clip (ClipToShape) is the layer rectangle plus one column and
//   one row, the pixels that vector geometry of the rectangle touches.
// - Rectangles, images, bars, bevels, borders or bitmaps whose width or
//   height is zero or negative draw nothing.
// - Gradients: a preset blend's positions are clamped to 0..1 and sorted;
//   before the first and after the last stop the end colours hold flat, and
//   stops at one position make a hard step (at 1.0 the first colour holds
//   to the end). A direction outside 0 to 3 draws nothing. The
//   diagonal directions run from the top-left (2) or top-right (3) corner of
//   the gradient rectangle to the opposite corner, with lines of one colour
//   parallel to the rectangle's other diagonal.
// - OpShadow blurs a moved copy of its region (see DrawShadow); the region
//   itself stays where it was made.
// - Indexes out of range (texts, images, region operands), an operand
//   operation that holds no region, and a negative blur radius draw or
//   change nothing; rendering goes on with the next operation.
//
// UI thread only. A layer must not be rendered again while it renders.
#include <array>
#include <string>
#include <vector>

#include "platform/paint/Brush.h"
#include "platform/paint/Canvas.h"
#include "platform/paint/Geometry.h"
#include "platform/paint/Path.h"
#include "platform/paint/Region.h"
#include "platform/paint/Surface.h"
#include "skin/style/Border.h"
#include "skin/style/BorderShape.h"
#include "skin/style/DrawOp.h"
#include "skin/style/DrawOpKind.h"
#include "skin/style/ImageItem.h"
#include "skin/style/MemDC.h"
#include "skin/style/TextItem.h"

class Layer {
 public:
  // A layer over rect: all three borders of thickness 0 and shape ShapeRect
  // (no border drawn, rectangular layer shape), no operations, uncached.
  // Room is reserved for 10 operations and 10 texts.
  explicit Layer(const platform::paint::Rect& rect);
  // An independent copy: same rectangle, borders, region, operations (with
  // their own copies of their regions), texts and images; uncached, with no
  // capture. Render-time pointers are not copied.
  Layer(const Layer& other);
  Layer& operator=(const Layer& other);
  ~Layer() = default;

  // ---- building ----
  // Stores rect, sets every border's shape to ShapeRect and makes region
  // equal to rect. Changes neither cached nor the operations.
  void SetRect(const platform::paint::Rect& rect);
  // Appends an operation with every field 0 and no region; its index.
  int AddOp();
  // Appends an ImageItem (insets 0) and an OpImage operation whose param is
  // its index. resourceType is not copied and must outlive the layer.
  void AddImage(int resourceId, const char16_t* resourceType, int mode, int effect, int offsetX, int offsetY);
  // Appends a TextItem and an OpText operation (param its index, colour1
  // colour, taken as ARGB); returns the operation's index.
  int AddText(std::u16string text, int align, platform::paint::Argb colour, int size, int fontStyle,
              std::u16string fontFamily, int marginX, int marginY);

  // ---- rendering ----
  // Renders the layer into memDC through graphics: clips to the layer
  // shape, executes the operations in order (an operation with width and
  // height 0 first takes the layer rectangle, one with shape 0 the outer
  // border's shape; both stay written in it), removes the clip, draws the
  // borders, and captures the layer's rectangle. A layer of zero or negative
  // width or height draws nothing and stays uncached. The capture is taken
  // only when memDC covers the whole layer rectangle and the capture can be
  // allocated; otherwise the layer stays uncached and renders again next
  // time, so a partial paint never becomes the cached picture.
  void Render(platform::paint::Canvas& graphics, MemDC& memDC);
  // Copies the capture opaquely over the layer rectangle of memDC. Only
  // meaningful while cached is non-zero.
  void DrawCache(MemDC& memDC) const;
  // Drops the capture; unless fromIndex is -1, operations fromIndex to the
  // last get width and height 0 again (x, y and shape stay), so they take
  // the layer rectangle at the next render. An index outside -1 to the
  // number of operations only drops the capture.
  void ResetOps(int fromIndex);
  // Draws borders 0, 1, 2 from the outside in (Render only). A border of
  // thickness 0 or less is skipped and does not move the rectangle; one is
  // drawn a pixel thicker when the next border inward is not a rectangle,
  // has a thickness and an opaque colour (never border 2).
  void DrawBorders();

  // ---- operations (Render only; they read currentOp) ----
  void ExecuteOp();
  void FillShape(const platform::paint::Brush& brush);
  void DrawEdgeGradient();
  void DrawImageOp();
  void ApplyColourEffect(int effect);
  void DrawTextOp();
  void DrawHaloText();
  // Shadow of region (taken in the target's coordinates) in colour1 of the
  // current operation, blurred by radius, over the layer rectangle. The
  // region itself is not changed. A null region or a negative radius draws
  // nothing.
  void DrawShadow(const platform::paint::Region* region, int radius);
  // Adds the current operation's shape over its rectangle to path: the
  // rectangle, the ellipse, or the rounded rectangle with the outer border's
  // radius; ShapeRoundedFilled and other values add nothing.
  void AddShapePath(platform::paint::Path& path);
  // target = target combined with source by the current operation's param
  // (1 intersect, 2 union, 3 xor, 4 exclude, 5 complement); any other mode,
  // or a null operand, changes nothing.
  void CombineRegions(const platform::paint::Region* source, platform::paint::Region* target);

  // ---- data ----
  platform::paint::Rect rect;
  platform::paint::Region region;          // equal to rect after SetRect; nothing else reads it
  std::array<Border, 3> borders;           // outermost first; borders[0] is the layer shape
  int cached = 0;                          // non-zero: cache holds the last rendering
  std::vector<DrawOp> ops;
  std::vector<TextItem> texts;             // addressed by param of OpText, OpHaloText
  std::vector<ImageItem> images;           // addressed by param of OpImage
  platform::paint::Canvas* graphics = nullptr;  // set during Render only
  MemDC* memDC = nullptr;                       // set during Render only
  DrawOp* currentOp = nullptr;                  // set during Render only
  platform::paint::Surface cache;          // rect.width by rect.height, origin (0, 0); null until captured

 private:
  platform::paint::Region* RegionOfOp(int index);
  void ApplyOpDefaults(DrawOp& op) const;
  void Capture();
  void FillRadialGradient();
  void FillLinearGradient();
  void FillThreeColourGradient();
  void FillRepeatingGradient();
  void MakeShapeRegion();
  void CombineToNew();
  void ClipToRegion();
};
