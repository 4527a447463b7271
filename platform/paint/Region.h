#pragma once
// An area of whole pixels, as a clip or for hit tests. Regions are aliased:
// a pixel belongs to a region when its centre lies inside the shape, with no
// half-pixel shift (a region of the rectangle (0, 0, 10, 10) holds the pixels
// 0 to 9 in each direction). UI thread only.
#include <memory>

#include "platform/paint/Geometry.h"

namespace platform::paint {

class Path;

// GDI+ combine modes; Complement makes the target (other minus this).
enum class CombineMode { Replace = 0, Intersect = 1, Union = 2, Xor = 3, Exclude = 4, Complement = 5 };

class Region {
 public:
  // The infinite region (every pixel), as GDI+ makes it.
  Region();
  explicit Region(const Rect& rect);
  // The pixels whose centres the path's figures cover (its fill mode).
  explicit Region(const Path& path);
  // The window system's region shapes, over bounds (right and bottom
  // edges excluded): the inscribed ellipse, and the rectangle with corners
  // rounded by ellipses of cornerWidth by cornerHeight.
  static Region Ellipse(const Rect& bounds);
  static Region RoundRect(const Rect& bounds, int cornerWidth, int cornerHeight);
  Region(const Region& other);
  Region& operator=(const Region& other);
  ~Region();

  void MakeEmpty();
  void MakeInfinite();
  bool IsEmpty() const;
  bool IsInfinite() const;

  // This region combined with other by mode; a mode outside 0 to 5 changes
  // nothing (returns false).
  bool Combine(const Region& other, CombineMode mode);
  bool Combine(const Region& other, int mode) { return Combine(other, static_cast<CombineMode>(mode)); }
  void Translate(int dx, int dy);

  bool Contains(int x, int y) const;
  // Bounding rectangle (empty for an empty region).
  Rect Bounds() const;
  friend bool operator==(const Region& a, const Region& b);

  struct Impl;
  Impl& impl() const { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::paint
