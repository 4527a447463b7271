#pragma once
// Drawing for one paint into a surface or a bitmap, the stand-in for a GDI+
// Graphics. Vector geometry (fills, lines, paths, text) uses GDI+
// coordinates, whose pixel centres lie on integers: a 1-pixel line along
// y = 5 lights row 5 alone, and an anti-aliased fill of (0, 0, 10, 10)
// half-covers the pixels on its edges. Images and clips are placed on pixel
// edges: an image drawn at (0, 0) starts with pixel 0, and a clip region
// holds whole pixels (aliased). Everything blends source-over.
// A canvas lives for one paint; UI thread only.
#include <memory>
#include <string_view>

#include "platform/paint/Bitmap.h"
#include "platform/paint/Brush.h"
#include "platform/paint/ColourMatrix.h"
#include "platform/paint/Font.h"
#include "platform/paint/Geometry.h"
#include "platform/paint/Path.h"
#include "platform/paint/Region.h"
#include "platform/paint/Surface.h"

namespace platform::paint {

// GDI+ smoothing modes; HighQuality, AntiAlias and AntiAlias8x8 smooth.
enum SmoothingMode : int { SmoothingModeDefault = 0, SmoothingModeHighSpeed = 1, SmoothingModeHighQuality = 2,
                           SmoothingModeNone = 3, SmoothingModeAntiAlias = 4, SmoothingModeAntiAlias8x8 = 5 };
// GDI+ text rendering hints; the two single-bit hints draw text aliased.
enum TextRenderingHint : int { TextRenderingHintSystemDefault = 0, TextRenderingHintSingleBitPerPixelGridFit = 1,
                               TextRenderingHintSingleBitPerPixel = 2, TextRenderingHintAntiAliasGridFit = 3,
                               TextRenderingHintAntiAlias = 4, TextRenderingHintClearTypeGridFit = 5 };

class Canvas {
 public:
  // Draws into the surface in its logical coordinates (its origin applies).
  explicit Canvas(Surface& surface);
  // Draws into the bitmap, pixel (0, 0) at (0, 0).
  explicit Canvas(Bitmap& bitmap);
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  ~Canvas();

  // A mode outside 0 to 5 is refused (false) and changes nothing. The
  // default is SmoothingModeDefault (not smoothed).
  bool SetSmoothingMode(int mode);
  int GetSmoothingMode() const;
  void SetTextRenderingHint(int hint);

  // The clip becomes the current one (infinite when none) combined with
  // region by mode; Replace sets it. Later drawing stays inside it.
  void SetClip(const Region& region, CombineMode mode = CombineMode::Replace);
  void SetClip(const Rect& rect, CombineMode mode = CombineMode::Replace);
  void SetClip(const Path& path, CombineMode mode = CombineMode::Replace);
  void ResetClip();
  Region GetClip() const;

  void FillRectangle(const Brush& brush, const RectF& rect);
  void FillEllipse(const Brush& brush, const RectF& rect);
  void FillPath(const Brush& brush, const Path& path);
  void FillRegion(const Brush& brush, const Region& region);
  void DrawLine(const Pen& pen, PointF from, PointF to);
  void DrawRectangle(const Pen& pen, const RectF& rect);
  void DrawEllipse(const Pen& pen, const RectF& rect);
  void DrawPath(const Pen& pen, const Path& path);

  // Draws the source rectangle of image (pixels) into destination, scaling
  // each axis by itself (bilinear), optionally through a colour matrix
  // applied to the image's straight colours first. Source parts outside the
  // image are left out.
  void DrawImage(const Bitmap& image, const RectF& destination, const RectF& source,
                 const ColourMatrix* matrix = nullptr);

  // Draws text in layout: wrapped at its width, clipped to it, aligned by
  // format. A layout of width and height 0 draws at its top-left point,
  // neither wrapped nor clipped nor aligned. Empty text draws nothing.
  void DrawString(std::u16string_view text, const Font& font, const RectF& layout, const StringFormat& format,
                  const Brush& brush);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::paint
