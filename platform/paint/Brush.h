#pragma once
// What a fill paints with: a solid colour, a linear gradient (GDI+ modes,
// preset blends, tile or clamp wrapping) or an elliptical path gradient from
// a centre colour to one surround colour. A plain value; no Qt.
#include <vector>

#include "platform/paint/Geometry.h"

namespace platform::paint {

enum class LinearGradientMode { Horizontal = 0, Vertical = 1, ForwardDiagonal = 2, BackwardDiagonal = 3 };
enum class WrapMode { Tile = 0, TileFlipX = 1, TileFlipY = 2, TileFlipXY = 3, Clamp = 4 };

class Brush {
 public:
  enum class Kind { Solid, LinearGradient, PathGradient };

  static Brush Solid(Argb colour);
  // from lies on the start side of rect (left, top, top-left or top-right
  // corner, by mode), to on the opposite one; iso-colour lines of the
  // diagonal modes run parallel to the rectangle's other diagonal. Wrap tile.
  static Brush LinearGradient(const Rect& rect, Argb from, Argb to, LinearGradientMode mode);
  // Shades the ellipse inscribed in ellipse from the centre colour at the
  // centre point (the ellipse's centre until set) to the surround colour on
  // the rim. Both colours start opaque white.
  static Brush PathGradient(const RectF& ellipse);

  // Linear gradients only.
  void SetWrapMode(WrapMode mode) { wrap_ = mode; }
  // Colours at positions 0.0 to 1.0 along the gradient, replacing from and
  // to. Ignored unless both have the same size of at least 2.
  void SetPresetBlend(std::vector<Argb> colours, std::vector<float> positions);
  // Path gradients only.
  void SetCenterPoint(PointF point) { centre_ = point; }
  void SetCenterColour(Argb colour) { colours_[0] = colour; }
  void SetSurroundColour(Argb colour) { colours_[1] = colour; }

  Kind GetKind() const { return kind_; }
  Argb Colour() const { return colours_[0]; }
  // Stops of a gradient: colours and their positions (two for a plain one).
  const std::vector<Argb>& StopColours() const { return colours_; }
  const std::vector<float>& StopPositions() const { return positions_; }
  const RectF& Area() const { return area_; }
  LinearGradientMode Mode() const { return mode_; }
  WrapMode Wrap() const { return wrap_; }
  PointF CentrePoint() const { return centre_; }

 private:
  Kind kind_ = Kind::Solid;
  std::vector<Argb> colours_{0xFF000000u, 0xFF000000u};
  std::vector<float> positions_{0.0f, 1.0f};
  RectF area_;
  LinearGradientMode mode_ = LinearGradientMode::Horizontal;
  WrapMode wrap_ = WrapMode::Tile;
  PointF centre_;
};

// A pen of a colour and a width in pixels, centred on the line, flat ends.
struct Pen {
  Argb colour = 0xFF000000u;
  float width = 1.0f;
};

}  // namespace platform::paint
