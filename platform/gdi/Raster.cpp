/*
 * Turns lines, polygons and rounded shapes into sets of pixels and writes paint to a DC's surface.
 * The shape functions build a Coverage without touching any target; its spans can then go to
 * PaintSpans, which clips them and combines the paint with the stored pixels. Rectangles need no
 * spans and go through FillSolidRect or PaintRectRop3. A paint holds values already converted for
 * one surface, so it must be used with the target it was made for. After writing, the painting
 * calls report the changed area through NoteDrawn.
 */
#include "platform/gdi/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gdi/RasterOps.h"

namespace platform::gdi {

namespace {

constexpr int32_t kDashOn = 6;
constexpr int32_t kDashOff = 3;
constexpr int32_t kDotOn = 1;
constexpr int32_t kDotOff = 1;

// Fills a rectangle of stored values; pixman fills 8, 16 and 32-bit rows.
void FillBlock(Surface& s, const Rect& r, uint32_t value) {
  uint16_t bpp = s.BitsPerPixel();
  if (r.IsEmpty()) return;
  if (bpp == 8 || bpp == 16 || bpp == 32) {
    // A bottom-up block is the same block top-down from its last row.
    uint8_t* first = s.BottomUp() ? s.Row(r.bottom - 1) : s.Row(r.top);
    // pixman counts the stride in 32-bit units, hence the division by 4. The y argument is 0
    // because first already points at the block's first row in memory.
    pixman_fill(reinterpret_cast<uint32_t*>(first), s.RowBytes() / 4, bpp, r.left, 0, r.Width(), r.Height(),
                bpp == 32 ? value & 0xFFFFFF : value);
    return;
  }
  for (int32_t y = r.top; y < r.bottom; ++y)
    for (int32_t x = r.left; x < r.right; ++x) s.Write(x, y, value);
}

void FillRow(Surface& s, int32_t y, int32_t x0, int32_t x1, uint32_t value) {
  if (s.BitsPerPixel() == 32) {
    auto* row = reinterpret_cast<uint32_t*>(s.Row(y));
    std::fill(row + x0, row + x1, value & 0xFFFFFF);
  } else if (s.BitsPerPixel() == 8) {
    std::memset(s.Row(y) + x0, static_cast<int>(value & 0xFF), static_cast<size_t>(x1 - x0));
  } else {
    for (int32_t x = x0; x < x1; ++x) s.Write(x, y, value);
  }
}

// Calls visit(y, x0, x1) for the parts of a span inside the clip.
template <typename Visit>
void ClipSpan(const Region& clip, const Span& span, Visit visit) {
  int count = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(clip.Raw(), &count);
  for (int i = 0; i < count; ++i) {
    const pixman_box32_t& b = boxes[i];
    if (span.y < b.y1) break;  // bands are sorted by y
    if (span.y >= b.y2) continue;
    int32_t x0 = std::max(span.x0, b.x1), x1 = std::min(span.x1, b.x2);
    if (x0 < x1) visit(span.y, x0, x1);
  }
}

// Largest X >= 0 with X^2 * b^2 + y^2 * a^2 <= a^2 * b^2 (doubled coordinates).
int64_t HalfWidth(int64_t a, int64_t b, int64_t y) {
  int64_t limit = a * a * b * b - y * y * a * a;
  // The row lies beyond the ellipse. 0 would be a valid half-width, so -1 tells the caller to skip
  // the row.
  if (limit < 0) return -1;
  int64_t b2 = b * b;
  // The floating-point root may be slightly off for large values, so the loops below settle it
  // with integer tests.
  int64_t x = static_cast<int64_t>(std::sqrt(static_cast<double>(limit) / static_cast<double>(b2)));
  while (x > 0 && x * x * b2 > limit) --x;
  while ((x + 1) * (x + 1) * b2 <= limit) ++x;
  return x;
}

// Plain division rounds toward zero, which would shift edges at negative coordinates: -3 / 2 gives
// -1, while this gives -2.
int64_t FloorDiv2(int64_t v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }
int64_t CeilDiv2(int64_t v) { return -FloorDiv2(-v); }

// The pixels of the line from a to b, both included, walked in one canonical
// direction so that both directions give the same pixels.
std::vector<Point> LinePixels(Point a, Point b) {
  // Ties would round differently in each direction, so the ends are ordered first and the list is
  // reversed afterwards. Callers still get the pixels from a to b, which the dash phase and the
  // dropped last point depend on.
  bool swapped = (b.x < a.x) || (b.x == a.x && b.y < a.y);
  if (swapped) std::swap(a, b);
  std::vector<Point> pixels;
  int32_t dx = b.x - a.x, dy = std::abs(b.y - a.y), sy = b.y >= a.y ? 1 : -1;
  if (dx >= dy) {
    // From (0,0) to (4,2) the error starts at 2 * 2 - 4 = 0, and the pixels are (0,0), (1,0),
    // (2,1), (3,1), (4,2).
    int32_t error = 2 * dy - dx, y = a.y;
    for (int32_t x = a.x; x <= b.x; ++x) {
      pixels.push_back({x, y});
      if (error > 0) {  // ties (error == 0) stay on the row
        y += sy;
        error -= 2 * dx;
      }
      error += 2 * dy;
    }
  } else {
    int32_t error = 2 * dx - dy, x = a.x;
    for (int32_t i = 0, y = a.y; i <= dy; ++i, y += sy) {
      pixels.push_back({x, y});
      if (error > 0) {
        ++x;
        error -= 2 * dy;
      }
      error += 2 * dx;
    }
  }
  if (swapped) std::reverse(pixels.begin(), pixels.end());
  return pixels;
}

// The dot a pen of that width stamps: offsets -(w-1)/2 .. w/2, round.
Coverage PenDot(int32_t width) {
  Coverage dot;
  // Even widths have no middle pixel, so the dot reaches one further right and down: width 4 runs
  // from -1 to 2 around 0.5, and its corners drop out because 1.5 * 1.5 * 2 = 4.5 exceeds the
  // squared radius 4.
  int32_t low = -(width - 1) / 2, high = width / 2;
  double centre = (width % 2 == 0) ? 0.5 : 0.0, radius = width / 2.0;
  for (int32_t dy = low; dy <= high; ++dy)
    for (int32_t dx = low; dx <= high; ++dx) {
      double ox = dx - centre, oy = dy - centre;
      if (ox * ox + oy * oy <= radius * radius + 1e-9) dot.AddPixel(dx, dy);
    }
  return dot;
}

// A step is one pixel along the line. The dash cycle is 9 steps long: 0 to 5 are drawn, 6 to 8 are
// not.
bool DashIsOn(uint32_t style, int32_t step) {
  if (style == PS_DASH) return step % (kDashOn + kDashOff) < kDashOn;
  if (style == PS_DOT) return step % (kDotOn + kDotOff) < kDotOn;
  return true;
}

}  // namespace

// Rebuilds the row, letting the new interval swallow those it overlaps or touches. With [0, 3) and
// [5, 8) stored, adding [3, 5) widens it to [0, 5) and then [0, 8), leaving one interval.
void Coverage::Add(int32_t y, int32_t x0, int32_t x1) {
  // This must come before rows_[y], which would create an empty row and make IsEmpty answer false.
  if (x0 >= x1) return;
  auto& row = rows_[y];
  std::vector<std::pair<int32_t, int32_t>> merged;
  merged.reserve(row.size() + 1);
  bool placed = false;
  for (const auto& interval : row) {
    if (interval.second < x0) {
      merged.push_back(interval);
    } else if (interval.first > x1) {
      if (!placed) merged.emplace_back(x0, x1), placed = true;
      merged.push_back(interval);
    } else {
      x0 = std::min(x0, interval.first);
      x1 = std::max(x1, interval.second);
    }
  }
  if (!placed) merged.emplace_back(x0, x1);
  std::sort(merged.begin(), merged.end());
  row = std::move(merged);
}

void Coverage::Add(const Coverage& other) {
  for (const auto& [y, row] : other.rows_)
    for (const auto& interval : row) Add(y, interval.first, interval.second);
}

// Each stored interval is cut by the other row's intervals in turn: [0, 10) minus [3, 5) leaves
// [0, 3) and [5, 10). Rows left with nothing are erased, since IsEmpty goes by the map alone.
void Coverage::Subtract(const Coverage& other) {
  for (const auto& [y, cuts] : other.rows_) {
    auto found = rows_.find(y);
    if (found == rows_.end()) continue;
    std::vector<std::pair<int32_t, int32_t>> kept;
    for (auto interval : found->second) {
      std::vector<std::pair<int32_t, int32_t>> pieces{interval};
      for (const auto& cut : cuts) {
        std::vector<std::pair<int32_t, int32_t>> next;
        for (const auto& piece : pieces) {
          if (cut.second <= piece.first || cut.first >= piece.second) {
            next.push_back(piece);
            continue;
          }
          if (piece.first < cut.first) next.emplace_back(piece.first, cut.first);
          if (cut.second < piece.second) next.emplace_back(cut.second, piece.second);
        }
        pieces = std::move(next);
      }
      kept.insert(kept.end(), pieces.begin(), pieces.end());
    }
    if (kept.empty()) {
      rows_.erase(found);
    } else {
      found->second = std::move(kept);
    }
  }
}

void Coverage::Offset(int32_t dx, int32_t dy) {
  std::map<int32_t, std::vector<std::pair<int32_t, int32_t>>> moved;
  for (auto& [y, row] : rows_) {
    for (auto& interval : row) interval = {interval.first + dx, interval.second + dx};
    moved.emplace(y + dy, std::move(row));
  }
  rows_ = std::move(moved);
}

bool Coverage::Contains(int32_t x, int32_t y) const {
  auto found = rows_.find(y);
  if (found == rows_.end()) return false;
  for (const auto& interval : found->second)
    if (x >= interval.first && x < interval.second) return true;
  return false;
}

std::vector<Span> Coverage::Spans() const {
  std::vector<Span> spans;
  for (const auto& [y, row] : rows_)
    for (const auto& interval : row) spans.push_back({y, interval.first, interval.second});
  return spans;
}

bool Coverage::IsEmpty() const { return rows_.empty(); }

uint32_t Paint::ValueAt(const Surface& target, int32_t x, int32_t y) const {
  if (!pattern) return value;
  int32_t w = pattern->Width(), h = pattern->Height();
  // The second modulo brings negative offsets into range: with w = 8, an offset of -1 gives (-1 +
  // 8) % 8 = 7, so tiling carries on left of and above the origin.
  int32_t px = ((x - patternOrigin.x) % w + w) % w, py = ((y - patternOrigin.y) % h + h) % h;
  uint32_t stored = pattern->Read(px, py);
  if (pattern->BitsPerPixel() == 1) return stored ? patternOne : patternZero;
  return target.ValueOfColour(pattern->ColourOfValue(stored));
}

Paint PaintOfColour(const Surface& target, ColourRef colour) {
  Paint paint;
  paint.none = false;
  paint.value = target.ValueOfColour(colour);
  return paint;
}

// For a pattern brush the paint holds a plain pointer to the brush's surface, so the brush object
// must outlive the paint.
Paint BrushPaintOf(DrawTarget& target, Hgdi handle) {
  auto brush = FindObjectOf<BrushObject>(handle, OBJ_BRUSH);
  if (!brush || brush->brush.style == BS_NULL) return {};
  if (brush->brush.style == BS_SOLID) return PaintOfColour(target.Target(), brush->brush.colour);
  Paint paint;
  paint.none = false;
  paint.pattern = brush->pattern.get();
  paint.patternOrigin = {target.Dc().origin.x + target.Dc().state.brushOrigin.x,
                         target.Dc().origin.y + target.Dc().state.brushOrigin.y};
  // A 1-bit pattern takes its colours from the DC: text colour for 0, background colour for 1.
  // They are fixed here, so later colour changes do not reach this paint.
  paint.patternZero = target.Target().ValueOfColour(target.Dc().state.textColour);
  paint.patternOne = target.Target().ValueOfColour(target.Dc().state.backColour);
  return paint;
}

Paint BrushPaint(DrawTarget& target) { return BrushPaintOf(target, target.Dc().state.brush); }

PenInfo CurrentPen(DrawTarget& target) {
  auto pen = FindObjectOf<PenObject>(target.Dc().state.pen, OBJ_PEN);
  if (!pen || pen->pen.style == PS_NULL) return {};
  return {PaintOfColour(target.Target(), pen->pen.colour), std::max(1, pen->pen.width.x), pen->pen.style};
}

void FillSolidRect(DrawTarget& target, const Rect& rect, const Paint& paint) {
  if (paint.none) return;
  if (paint.pattern) {
    PaintRectRop3(target, rect, paint, Rop3Byte(PATCOPY));
    return;
  }
  Region area(rect);
  area.Intersect(target.Clip());
  for (const Rect& r : area.Rects()) FillBlock(target.Target(), r, paint.value);
  NoteDrawn(target, area.Bounds());
}

void NoteDrawn(DrawTarget& target, const Rect& rect) {
  if (target.Dc().kind != DcKind::kMemory) NoteScreenDrawn(rect.Intersect(target.Clip().Bounds()));
}

void PaintSpans(DrawTarget& target, const std::vector<Span>& spans, const Paint& paint, int32_t rop2) {
  if (paint.none || rop2 == R2_NOP || spans.empty()) return;
  Surface& s = target.Target();
  uint32_t mask = s.ValueMask();
  Rect drawn;
  for (const Span& span : spans) {
    ClipSpan(target.Clip(), span, [&](int32_t y, int32_t x0, int32_t x1) {
      drawn = drawn.Union({x0, y, x1, y + 1});
      if (rop2 == R2_COPYPEN && !paint.pattern) {
        FillRow(s, y, x0, x1, paint.value);
        return;
      }
      for (int32_t x = x0; x < x1; ++x)
        s.Write(x, y, ApplyRop2(rop2, paint.ValueAt(s, x, y), s.Read(x, y)) & mask);
    });
  }
  NoteDrawn(target, drawn);
}

void PaintRectRop3(DrawTarget& target, const Rect& rect, const Paint& paint, uint8_t rop3) {
  Surface& s = target.Target();
  uint32_t mask = s.ValueMask();
  Region area(rect);
  area.Intersect(target.Clip());
  for (const Rect& r : area.Rects()) {
    if (rop3 == Rop3Byte(PATCOPY) && !paint.pattern && !paint.none) {
      FillBlock(s, r, paint.value);
      continue;
    }
    if (rop3 == Rop3Byte(BLACKNESS) || rop3 == Rop3Byte(WHITENESS)) {
      // rop3 is 0 for BLACKNESS and 0xFF for WHITENESS, so the test picks all bits clear or all
      // bits set.
      FillBlock(s, r, rop3 ? mask : 0);
      continue;
    }
    for (int32_t y = r.top; y < r.bottom; ++y) {
      for (int32_t x = r.left; x < r.right; ++x) {
        uint32_t p = paint.none ? 0 : paint.ValueAt(s, x, y);
        s.Write(x, y, ApplyRop3(rop3, p, 0, s.Read(x, y)) & mask);
      }
    }
  }
  NoteDrawn(target, area.Bounds());
}

Coverage RoundedRectCoverage(const Rect& input, int32_t cornerW, int32_t cornerH) {
  Rect rect = input.Normalized();
  Coverage coverage;
  int64_t cw = std::clamp(cornerW, 0, rect.Width()), ch = std::clamp(cornerH, 0, rect.Height());
  for (int32_t y = rect.top; y < rect.bottom; ++y) {
    int64_t x0 = rect.left, x1 = rect.right;
    if (cw > 0 && ch > 0) {
      // Rows are measured at their pixel centre, 2 * y + 1, from the centres of the top and bottom
      // corner ellipses. Between those centres yd stays 0 and the row keeps its full width.
      int64_t top = 2 * y + 1 - (2 * rect.top + ch);
      int64_t bottom = 2 * y + 1 - (2 * (rect.bottom - ch) + ch);
      int64_t yd = top < 0 ? top : bottom > 0 ? bottom : 0;
      if (yd != 0) {
        int64_t half = HalfWidth(cw, ch, yd);
        if (half < 0) continue;
        // For a 4 x 4 rectangle at (0,0) with 4 x 4 corners, row 0 has yd = -3 and half = 2,
        // giving [1, 3); row 1 has yd = -1 and half = 3, giving [0, 4).
        x0 = CeilDiv2(2 * rect.left + cw - 1 - half);
        x1 = FloorDiv2(2 * (rect.right - cw) + cw - 1 + half) + 1;
      }
    }
    coverage.Add(y, static_cast<int32_t>(x0), static_cast<int32_t>(x1));
  }
  return coverage;
}

Coverage PolylineCoverage(const std::vector<Point>& points, int32_t width, uint32_t style) {
  Coverage coverage;
  if (points.empty() || width <= 0) return coverage;
  Coverage dot = width > 1 ? PenDot(width) : Coverage{};
  // Counts on across segments and through the gaps, so a dash pattern continues round a corner.
  int32_t step = 0;
  auto stamp = [&](Point p) {
    if (DashIsOn(style, step++)) {
      if (width == 1) {
        coverage.AddPixel(p.x, p.y);
      } else {
        Coverage placed = dot;
        placed.Offset(p.x, p.y);
        coverage.Add(placed);
      }
    }
  };
  for (size_t i = 1; i < points.size(); ++i) {
    std::vector<Point> pixels = LinePixels(points[i - 1], points[i]);
    // A thin line leaves out its last point; a wide one has round ends.
    bool last = width > 1 && i + 1 == points.size();
    // A segment followed by another leaves out its end pixel, because the next one starts there;
    // otherwise the dash count would advance twice at the joint.
    for (size_t k = 0; k + 1 < pixels.size() || (last && k < pixels.size()); ++k) stamp(pixels[k]);
  }
  // A single point forms no segment, so the loop above stamps nothing; a wide pen still leaves one
  // dot.
  if (points.size() == 1 && width > 1) stamp(points[0]);
  return coverage;
}

Coverage PolygonCoverage(const std::vector<Point>& points, int32_t fillMode) {
  Coverage coverage;
  if (points.size() < 3) return coverage;
  int32_t top = points[0].y, bottom = points[0].y;
  for (const Point& p : points) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
  struct Crossing {
    double x;
    int direction;
  };
  std::vector<Crossing> crossings;
  for (int32_t y = top; y < bottom; ++y) {
    crossings.clear();
    double centre = y + 0.5;
    for (size_t i = 0; i < points.size(); ++i) {
      Point a = points[i], b = points[(i + 1) % points.size()];
      if (a.y == b.y) continue;
      int direction = a.y < b.y ? 1 : -1;
      if (a.y > b.y) std::swap(a, b);  // one canonical direction per edge
      // Vertices lie on whole coordinates and row centres on halves, so a row never passes exactly
      // through a vertex.
      if (centre < a.y || centre >= b.y) continue;
      double x = a.x + static_cast<double>(b.x - a.x) * (centre - a.y) / static_cast<double>(b.y - a.y);
      crossings.push_back({x, direction});
    }
    std::sort(crossings.begin(), crossings.end(), [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
    int winding = 0;
    for (size_t i = 0; i + 1 < crossings.size(); ++i) {
      winding += crossings[i].direction;
      // WINDING fills where the signed edge count is not 0, so overlapping parts of the same
      // direction stay filled; otherwise every second gap between crossings is filled.
      bool inside = fillMode == WINDING ? winding != 0 : (i % 2 == 0);
      if (!inside) continue;
      // This is the first pixel whose centre lies at or right of the crossing. In the triangle
      // (0,0), (4,0), (0,4), row 0 is crossed at 0 and 3.5, giving [0, 3): pixel 3 has its centre
      // exactly on the right edge and is left out.
      int32_t x0 = static_cast<int32_t>(std::ceil(crossings[i].x - 0.5));
      int32_t x1 = static_cast<int32_t>(std::ceil(crossings[i + 1].x - 0.5));
      coverage.Add(y, x0, x1);
    }
  }
  return coverage;
}

}  // namespace platform::gdi
