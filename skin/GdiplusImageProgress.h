#pragma once
// A progress bar painted from two PNG images: a back image over the whole
// control and a bar image shown from its left edge up to the part of its own
// width that the position stands for. The range and the position are the
// control's own; no native bar or frame is ever painted.
//
// UI thread only.
#include <cstdint>

#include "platform/win/Control.h"
#include "skin/style/Style.h"

class GdiplusImageProgress : public platform::win::Control {
 public:
  GdiplusImageProgress();
  ~GdiplusImageProgress() override;

  // Records the client rectangle and builds the back layer (backId, drawn
  // pixel for pixel and cut to the control) and over it the bar layer
  // (barId, centred on the back image and one pixel right). type is held by
  // pointer and must outlive the control (u"PNG"). An image that cannot be
  // loaded measures 0 by 0 and draws nothing. A second call adds two more
  // layers and the bar becomes the newest one. Does not repaint.
  void SetImages(unsigned barId, unsigned backId, const char16_t* type);
  // Stores the range when lower < upper; otherwise changes nothing. Neither
  // repaints nor moves the position into the new range.
  void SetRange(int lower, int upper);
  // Clamps pos to the range, stores it, sizes the bar and repaints; returns
  // the stored position.
  int SetPos(int pos);
  int GetPos() const { return position; }
  int GetRangeLower() const { return rangeLower; }
  int GetRangeUpper() const { return rangeUpper; }
  // Width of the bar image for the position: (position - lower) /
  // (upper - lower) of the bar image's width, truncated. Drops the layers'
  // captures. Nothing without images.
  void UpdateBar();
  // The bar's current width in pixels (0 before SetImages).
  int BarWidthShown() const;

  // Window notifications: the back and bar layers, then the window text.
  // Neither the background nor a frame is painted.
  void OnPaint(platform::paint::Surface& surface) override;
  bool OnEraseBkgnd(platform::paint::Surface& surface) override;

 protected:
  int textOffsetX = 0;
  int textOffsetY = 0;
  Style imageStyle;
  std::uint32_t textColour = 0xFF0000;  // COLORREF: blue
  int position = 50;
  int step = 5;
  int rangeUpper = 100;
  int rangeLower = 0;
  platform::win::FontSpec textFont;
  platform::win::Rect imageRect;
  bool imagesLoaded = false;
  int barLayerIndex = -1;
  int barOpIndex = 0;
  int barWidth = 0;
};
