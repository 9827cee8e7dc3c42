/*
 * Keeps a set of pixels as a pixman 32-bit region and translates between it and Rect, whose right
 * and bottom edges are exclusive. Each Region owns one pixman region, initialised by every
 * constructor and released by the destructor, and the combining calls write their result back into
 * the object itself. Empty rectangles are handled before they reach pixman, because widths and
 * heights are passed on as unsigned values.
 */
#include "platform/gdi/Region.h"

namespace platform::gdi {

namespace {

pixman_box32_t BoxOf(const Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

void InitRect(pixman_region32_t* region, const Rect& r) {
  if (r.IsEmpty()) {
    pixman_region32_init(region);
  } else {
    pixman_region32_init_rect(region, r.left, r.top, static_cast<unsigned>(r.Width()),
                              static_cast<unsigned>(r.Height()));
  }
}

}  // namespace

Region::Region() { pixman_region32_init(&region_); }
Region::Region(const Rect& rect) { InitRect(&region_, rect); }
Region::Region(const Region& other) {
  // pixman_region32_copy reuses or frees what the destination already holds, so the destination
  // must be initialised first.
  pixman_region32_init(&region_);
  pixman_region32_copy(&region_, other.Raw());
}
Region& Region::operator=(const Region& other) {
  if (this != &other) pixman_region32_copy(&region_, other.Raw());
  return *this;
}
Region::~Region() { pixman_region32_fini(&region_); }

bool Region::IsEmpty() const { return !pixman_region32_not_empty(Raw()); }

RegionKind Region::Kind() const {
  // Pixman holds a region as non-overlapping boxes, so any shape but a plain rectangle needs
  // several: an L-shape is kComplexRegion.
  int count = pixman_region32_n_rects(Raw());
  return count == 0 ? kNullRegion : count == 1 ? kSimpleRegion : kComplexRegion;
}

Rect Region::Bounds() const {
  if (IsEmpty()) return {};
  const pixman_box32_t* box = pixman_region32_extents(Raw());
  return {box->x1, box->y1, box->x2, box->y2};
}

std::vector<Rect> Region::Rects() const {
  int count = 0;
  // The boxes belong to the region and may move when it changes; the returned vector is a copy
  // that stays valid.
  const pixman_box32_t* boxes = pixman_region32_rectangles(Raw(), &count);
  std::vector<Rect> rects;
  rects.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) rects.push_back({boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2});
  return rects;
}

bool Region::Contains(Point p) const { return pixman_region32_contains_point(Raw(), p.x, p.y, nullptr); }

bool Region::Touches(const Rect& rect) const {
  if (rect.IsEmpty()) return false;
  pixman_box32_t box = BoxOf(rect);
  // Partial overlap counts as touching as well as full containment.
  return pixman_region32_contains_rectangle(Raw(), &box) != PIXMAN_REGION_OUT;
}

bool Region::Equals(const Region& other) const { return pixman_region32_equal(Raw(), other.Raw()); }

void Region::Clear() { pixman_region32_clear(&region_); }

void Region::SetRect(const Rect& rect) {
  // InitRect overwrites the struct without freeing its box storage, so the old region is released
  // first.
  pixman_region32_fini(&region_);
  InitRect(&region_, rect);
}

void Region::Offset(int32_t dx, int32_t dy) { pixman_region32_translate(&region_, dx, dy); }

void Region::Unite(const Region& other) { pixman_region32_union(&region_, &region_, other.Raw()); }
void Region::Unite(const Rect& rect) {
  if (rect.IsEmpty()) return;
  pixman_region32_union_rect(&region_, &region_, rect.left, rect.top, static_cast<unsigned>(rect.Width()),
                             static_cast<unsigned>(rect.Height()));
}
void Region::Intersect(const Region& other) { pixman_region32_intersect(&region_, &region_, other.Raw()); }
void Region::Intersect(const Rect& rect) {
  if (rect.IsEmpty()) {
    // Intersecting with nothing leaves nothing, whereas uniting with or subtracting an empty
    // rectangle changes nothing.
    Clear();
    return;
  }
  pixman_region32_intersect_rect(&region_, &region_, rect.left, rect.top, static_cast<unsigned>(rect.Width()),
                                 static_cast<unsigned>(rect.Height()));
}
void Region::Subtract(const Region& other) { pixman_region32_subtract(&region_, &region_, other.Raw()); }
void Region::Subtract(const Rect& rect) {
  if (!rect.IsEmpty()) Subtract(Region(rect));
}
void Region::Xor(const Region& other) {
  // The overlap must be taken before Unite changes this region. Spans 0-10 and 5-15 overlap in
  // 5-10; the union 0-15 less that leaves 0-5 and 10-15.
  Region both(*this);
  both.Intersect(other);
  Unite(other);
  Subtract(both);
}

}  // namespace platform::gdi
