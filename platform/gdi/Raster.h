#pragma once
// The raster engine of the drawing layer: shapes become row spans, spans are
// clipped and written with a paint (a colour or a pattern) and a ROP2 mode
// on the stored values of the target surface.
#include <cstdint>
#include <map>
#include <vector>

#include "platform/gdi/DcStore.h"
#include "platform/gdi/Geometry.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/Surface.h"

namespace platform::gdi {

// Pixels [x0, x1) of row y, in surface coordinates.
struct Span {
  int32_t y;
  int32_t x0;
  int32_t x1;
};

// The pixels a shape covers, gathered row by row so that each pixel is
// written once however often the shape reaches it.
class Coverage {
 public:
  void Add(int32_t y, int32_t x0, int32_t x1);
  void AddPixel(int32_t x, int32_t y) { Add(y, x, x + 1); }
  void Add(const Coverage& other);
  // Removes what `other` covers.
  void Subtract(const Coverage& other);
  void Offset(int32_t dx, int32_t dy);
  bool Contains(int32_t x, int32_t y) const;
  std::vector<Span> Spans() const;
  bool IsEmpty() const;

 private:
  // Per row: sorted, disjoint, non-touching intervals.
  std::map<int32_t, std::vector<std::pair<int32_t, int32_t>>> rows_;
};

// What spans are written with.
struct Paint {
  bool none = true;
  uint32_t value = 0;                // solid: the stored value
  const Surface* pattern = nullptr;  // pattern brush
  Point patternOrigin;
  uint32_t patternZero = 0;  // stored values for a 1-bit pattern's 0 and 1
  uint32_t patternOne = 0;
  uint32_t ValueAt(const Surface& target, int32_t x, int32_t y) const;
};

Paint PaintOfColour(const Surface& target, ColourRef colour);
// The DC's brush on its surface (none for a null or unknown brush).
Paint BrushPaint(DrawTarget& target);
Paint BrushPaintOf(DrawTarget& target, Hgdi brush);
// The DC's pen: its paint, width (0 for a null pen) and style.
struct PenInfo {
  Paint paint;
  int32_t width = 0;
  uint32_t style = 0;
};
PenInfo CurrentPen(DrawTarget& target);

// Writes the spans inside the clip; the screen back ends are told.
void PaintSpans(DrawTarget& target, const std::vector<Span>& spans, const Paint& paint, int32_t rop2);
// A rectangle in surface coordinates filled with a paint (no ROP).
void FillSolidRect(DrawTarget& target, const Rect& rect, const Paint& paint);
// A rectangle in surface coordinates, with a ROP3 over pattern and device bits.
void PaintRectRop3(DrawTarget& target, const Rect& rect, const Paint& paint, uint8_t rop3);

// Tells the back ends that a surface rectangle of a screen DC changed.
void NoteDrawn(DrawTarget& target, const Rect& rect);

// Shapes (surface coordinates).
// A rounded rectangle's pixels: rows of [l, r) x [t, b) whose corners are the
// quarters of an ellipse of cornerW x cornerH; an ellipse when the corners
// are the whole rectangle. Pixel centres on doubled coordinates decide.
Coverage RoundedRectCoverage(const Rect& rect, int32_t cornerW, int32_t cornerH);
// A polyline of a pen (width 1: Bresenham without the last point; wider:
// round dots along it, both ends included); dashes for PS_DASH and PS_DOT.
Coverage PolylineCoverage(const std::vector<Point>& points, int32_t width, uint32_t style);
// A polygon's inside under the fill mode: pixel centres inside, left and top
// edges inclusive.
Coverage PolygonCoverage(const std::vector<Point>& points, int32_t fillMode);

}  // namespace platform::gdi
