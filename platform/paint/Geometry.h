#pragma once
// Small value types of the drawing layer. Coordinates follow the GDI+ model:
// integer rectangles are (x, y, width, height) and a pixel's centre lies on
// its integer coordinate.
#include <cstdint>

namespace platform::paint {

// 32-bit colour, alpha in the top byte, then red, green, blue; not
// premultiplied unless a function says otherwise.
using Argb = std::uint32_t;

constexpr std::uint8_t AlphaOf(Argb c) { return static_cast<std::uint8_t>(c >> 24); }
constexpr std::uint8_t RedOf(Argb c) { return static_cast<std::uint8_t>(c >> 16); }
constexpr std::uint8_t GreenOf(Argb c) { return static_cast<std::uint8_t>(c >> 8); }
constexpr std::uint8_t BlueOf(Argb c) { return static_cast<std::uint8_t>(c); }
constexpr Argb MakeArgb(unsigned a, unsigned r, unsigned g, unsigned b) {
  return (Argb{a & 0xFF} << 24) | (Argb{r & 0xFF} << 16) | (Argb{g & 0xFF} << 8) | Argb{b & 0xFF};
}

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct PointF {
  float x = 0;
  float y = 0;
  friend bool operator==(const PointF&, const PointF&) = default;
};

struct Size {
  int width = 0;
  int height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

struct SizeF {
  float width = 0;
  float height = 0;
  friend bool operator==(const SizeF&, const SizeF&) = default;
};

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct RectF {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
  RectF() = default;
  RectF(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  RectF(const Rect& r)  // NOLINT: an integer rectangle is a float one
      : x(float(r.x)), y(float(r.y)), width(float(r.width)), height(float(r.height)) {}
  friend bool operator==(const RectF&, const RectF&) = default;
};

}  // namespace platform::paint
