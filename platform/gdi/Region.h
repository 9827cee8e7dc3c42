#pragma once
// A set of pixels as a union of rectangles (over pixman's 32-bit regions):
// clipping, visible and update regions of windows and device contexts.
#include <pixman.h>

#include <cstdint>
#include <vector>

#include "platform/Export.h"
#include "platform/gdi/Geometry.h"

namespace platform::gdi {

// How complex a region is, as GetClipBox and the region calls answer it.
enum RegionKind : int32_t { kRegionError = 0, kNullRegion = 1, kSimpleRegion = 2, kComplexRegion = 3 };

class KP_PLATFORM_API Region {
 public:
  Region();
  explicit Region(const Rect& rect);
  Region(const Region& other);
  Region& operator=(const Region& other);
  ~Region();

  bool IsEmpty() const;
  RegionKind Kind() const;
  Rect Bounds() const;
  std::vector<Rect> Rects() const;
  bool Contains(Point p) const;
  // True when some pixel of the rectangle is in the region.
  bool Touches(const Rect& rect) const;
  bool Equals(const Region& other) const;

  void Clear();
  void SetRect(const Rect& rect);
  void Offset(int32_t dx, int32_t dy);
  void Unite(const Region& other);
  void Unite(const Rect& rect);
  void Intersect(const Region& other);
  void Intersect(const Rect& rect);
  void Subtract(const Region& other);
  void Subtract(const Rect& rect);
  void Xor(const Region& other);

  pixman_region32_t* Raw() { return &region_; }
  const pixman_region32_t* Raw() const { return &region_; }

 private:
  pixman_region32_t region_;
};

}  // namespace platform::gdi
