/*
 * Draws lines, closed shapes, fills, control faces and single pixels on a device context. Apart
 * from MoveTo, the calls work through a DrawTarget, which finds the DC, shifts logical coordinates
 * to surface ones and holds the screen lock while the call draws on the screen. Lines and shapes
 * become coverages whose spans are painted with the pen or brush under the DC's ROP2, while
 * control faces ignore that mode and copy. Lines, shapes and FillRect are also passed to the
 * Record functions before painting, in surface coordinates, which matters only on a metafile DC.
 * MoveTo and LineTo share the current position in the DC state.
 */
#include "platform/gdi/Draw.h"

#include <algorithm>
#include <vector>

#include "platform/display/DeviceProfile.h"
#include "platform/gdi/MetafileRecorder.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Raster.h"
#include "platform/gdi/RasterOps.h"

namespace platform::gdi {

namespace {

// Brush values from 1 up to this limit are read as a system colour index plus one. Handles made by
// HandleSlots carry a type tag in bits 28-31, so they lie far above it.
constexpr Hgdi kSystemColourBrushLimit = 0x100;

// Callers check that count is positive first: a negative one would become a huge size in the
// reserve.
std::vector<Point> ToSurface(DrawTarget& target, const Point* points, int32_t count) {
  std::vector<Point> mapped;
  mapped.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) mapped.push_back({target.X(points[i].x), target.Y(points[i].y)});
  return mapped;
}

void StrokePath(DrawTarget& target, const std::vector<Point>& path) {
  PenInfo pen = CurrentPen(target);
  // Width 0 stands for a pen that draws nothing, so the stroke is skipped but the caller still
  // succeeds.
  if (pen.width == 0) return;
  PaintSpans(target, PolylineCoverage(path, pen.width, pen.style).Spans(), pen.paint, target.Dc().state.rop2);
}

// A closed shape: its inside with the brush, then its outline with the pen.
// `shape(rect)` gives the pixels of a shape filling rect.
template <typename Shape>
bool DrawClosedShape(Hdc dc, Rect rect, MetaKind kind, Point corner, Shape shape) {
  DrawTarget target(dc);
  if (!target.Valid()) return false;
  // Normalizing first lets callers pass the corners in either order; the insets below rely on left
  // <= right and top <= bottom.
  rect = target.ToSurface(rect.Normalized());
  // The recorded rectangle is the plain one, before the pen width grows or shrinks it.
  RecordShape(target, kind, rect, corner);
  PenInfo pen = CurrentPen(target);
  int32_t rop2 = target.Dc().state.rop2;
  if (pen.width == 0) {
    // Without a pen the right column and bottom row, where the outline would have been, stay
    // unpainted: a rectangle from 0 to 10 fills 0 to 9.
    PaintSpans(target, shape(Rect{rect.left, rect.top, rect.right - 1, rect.bottom - 1}).Spans(), BrushPaint(target),
               rop2);
    return true;
  }
  // The two insets add up to the pen width. Width 3 grows the outer shape by 1 and shrinks the
  // inside by 2, a 3-pixel ring; width 2 uses 1 and 1; width 1 uses 0 and 1, so the outline stays
  // within the rectangle.
  int32_t inset = (pen.width - 1) / 2 + 1;
  Coverage outer = shape(rect.Inflate(pen.width / 2, pen.width / 2));
  Coverage inside = shape(rect.Inflate(-inset, -inset));
  // Taking the inside out of the outer shape leaves the ring alone, so brush and pen never touch
  // the same pixel. With an XOR-like ROP2 an overlap would show.
  outer.Subtract(inside);
  PaintSpans(target, inside.Spans(), BrushPaint(target), rop2);
  PaintSpans(target, outer.Spans(), pen.paint, rop2);
  return true;
}

// A brush of 5 gives system colour 4; 0 and real handles go on to BrushPaintOf.
Paint FillPaint(DrawTarget& target, Hgdi brush) {
  if (brush > 0 && brush < kSystemColourBrushLimit)
    return PaintOfColour(target.Target(), display::SystemColour(static_cast<int32_t>(brush) - 1));
  return BrushPaintOf(target, brush);
}

}  // namespace

// Only the state changes, so no DrawTarget is built. The position stays in logical coordinates,
// and the offset is added when LineTo draws.
bool MoveTo(Hdc dc, int32_t x, int32_t y, Point* previous) noexcept {
  auto found = FindDc(dc);
  if (!found) return false;
  if (previous) *previous = found->state.current;
  found->state.current = {x, y};
  return true;
}

bool LineTo(Hdc dc, int32_t x, int32_t y) noexcept {
  DrawTarget target(dc);
  if (!target.Valid()) return false;
  Point from = target.Dc().state.current;
  Point points[2] = {from, {x, y}};
  RecordPath(target, MetaKind::kPolyline, ToSurface(target, points, 2));
  StrokePath(target, ToSurface(target, points, 2));
  // The position moves even when the pen draws nothing, so a chain of LineTo calls keeps its
  // shape.
  target.Dc().state.current = {x, y};
  return true;
}

// Neither reads nor moves the current position, unlike LineTo.
bool Polyline(Hdc dc, const Point* points, int32_t count) noexcept {
  DrawTarget target(dc);
  if (!target.Valid() || !points || count < 2) {
    SetLastError(kErrorInvalidParameter);
    return false;
  }
  RecordPath(target, MetaKind::kPolyline, ToSurface(target, points, count));
  StrokePath(target, ToSurface(target, points, count));
  return true;
}

bool Polygon(Hdc dc, const Point* points, int32_t count) noexcept {
  DrawTarget target(dc);
  if (!target.Valid() || !points || count < 2) {
    SetLastError(kErrorInvalidParameter);
    return false;
  }
  std::vector<Point> path = ToSurface(target, points, count);
  // Recorded before the closing point is added, so a polygon record holds just the caller's
  // points.
  RecordPath(target, MetaKind::kPolygon, path);
  PaintSpans(target, PolygonCoverage(path, target.Dc().state.polyFillMode).Spans(), BrushPaint(target),
             target.Dc().state.rop2);
  // Repeating the first point makes the stroke draw the closing edge; the fill above needs no such
  // point.
  path.push_back(path.front());
  StrokePath(target, path);
  return true;
}

bool DrawRectangle(Hdc dc, int32_t left, int32_t top, int32_t right, int32_t bottom) noexcept {
  return DrawClosedShape(dc, {left, top, right, bottom}, MetaKind::kRectangle, {},
                         [](const Rect& r) { return RoundedRectCoverage(r, 0, 0); });
}

bool DrawRoundRect(Hdc dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t cornerWidth,
                   int32_t cornerHeight) noexcept {
  return DrawClosedShape(dc, {left, top, right, bottom}, MetaKind::kRoundRect, {cornerWidth, cornerHeight},
                         [&](const Rect& r) { return RoundedRectCoverage(r, cornerWidth, cornerHeight); });
}

// An ellipse is a rounded rectangle whose corners are as wide and high as itself. The size is
// taken from the rectangle passed in, so the outer and inner edges each get their own ellipse,
// where DrawRoundRect keeps one corner size for both.
bool DrawEllipse(Hdc dc, int32_t left, int32_t top, int32_t right, int32_t bottom) noexcept {
  return DrawClosedShape(dc, {left, top, right, bottom}, MetaKind::kEllipse, {},
                         [](const Rect& r) { return RoundedRectCoverage(r, r.Width(), r.Height()); });
}

bool FillRect(Hdc dc, const Rect& rect, Hgdi brush) noexcept {
  DrawTarget target(dc);
  if (!target.Valid()) return false;
  Paint paint = FillPaint(target, brush);
  // A brush that paints nothing counts as success, but brush 0 as failure; neither is recorded.
  if (paint.none) return brush != 0;
  // The colour is read back from the surface value, so the record holds what the surface can show,
  // not the exact colour asked for.
  RecordFill(target, target.ToSurface(rect), target.Target().ColourOfValue(paint.value));
  FillSolidRect(target, target.ToSurface(rect), paint);
  return true;
}

bool DrawFocusRect(Hdc dc, const Rect& rect) noexcept {
  DrawTarget target(dc);
  if (!target.Valid()) return false;
  Rect r = rect.Normalized();
  if (r.IsEmpty()) return true;
  Point origin = target.Dc().origin;
  Coverage frame;
  auto dot = [&](int32_t x, int32_t y) {
    int32_t sx = target.X(x), sy = target.Y(y);
    // Parity is counted from the DC origin, so the dots move with a window. With origin (0, 0), a
    // 4 by 3 frame at (0, 0) gets x = 0 and 2 on rows 0 and 2, and x = 3 on row 1.
    if (((sx - origin.x) + (sy - origin.y)) % 2 == 0) frame.AddPixel(sx, sy);
  };
  // Both loops visit the corners. Gathering dots in one coverage and painting once matters, since
  // XORing each dot as it is visited would switch the corners off again.
  for (int32_t x = r.left; x < r.right; ++x) dot(x, r.top), dot(x, r.bottom - 1);
  for (int32_t y = r.top; y < r.bottom; ++y) dot(r.left, y), dot(r.right - 1, y);
  Paint white = PaintOfColour(target.Target(), 0xFFFFFF);
  // XOR with every value bit set inverts the pixel, whatever the surface format.
  white.value = target.Target().ValueMask();
  PaintSpans(target, frame.Spans(), white, R2_XORPEN);
  return true;
}

namespace {

// The arrow's rows narrow by a pixel on each side down to a single pixel;
// it is about half as wide as the button's smaller side. A button too
// small for an arrow inside its frame shows none.
bool DrawDropDownButton(Hdc dc, const Rect& rect, uint32_t state) noexcept {
  DrawTarget target(dc);
  if (!target.Valid()) return false;
  const Rect r = target.ToSurface(rect.Normalized());
  if (r.IsEmpty()) return true;
  Coverage outer = RoundedRectCoverage(r, 0, 0), inner = RoundedRectCoverage(r.Inflate(-1, -1), 0, 0);
  outer.Subtract(inner);
  PaintSpans(target, inner.Spans(), FillPaint(target, display::COLOR_BTNFACE + 1), R2_COPYPEN);
  PaintSpans(target, outer.Spans(), FillPaint(target, display::COLOR_BTNSHADOW + 1), R2_COPYPEN);
  // A 16 by 16 button gets 4 rows, 7, 5, 3 and 1 pixels wide, starting 6 pixels down; a smaller
  // side under 8 gives no arrow.
  const int32_t rows = std::min(r.Width(), r.Height()) / 4;
  if (rows < 2) return true;
  const int32_t shift = (state & DFCS_PUSHED) ? 1 : 0;
  const int32_t centre = r.left + r.Width() / 2 + shift, top = r.top + (r.Height() - rows) / 2 + shift;
  Coverage mark;
  for (int32_t row = 0; row < rows; ++row) mark.Add(top + row, centre - (rows - 1 - row), centre + (rows - row));
  const Hgdi arrow = (state & DFCS_INACTIVE) ? display::COLOR_GRAYTEXT + 1 : display::COLOR_BTNTEXT + 1;
  PaintSpans(target, mark.Spans(), FillPaint(target, arrow), R2_COPYPEN);
  return true;
}

}  // namespace

bool DrawFrameControl(Hdc dc, const Rect& rect, uint32_t type, uint32_t state) noexcept {
  // Handled before the type check, as the drop-down button is the one DFC_SCROLL state accepted.
  if (type == DFC_SCROLL && (state & 0xF) == DFCS_SCROLLCOMBOBOX) return DrawDropDownButton(dc, rect, state);
  if (type != DFC_BUTTON) {
    SetLastError(kErrorInvalidParameter);
    return false;
  }
  Hgdi face = (state & DFCS_PUSHED) ? display::COLOR_BTNFACE + 1 : display::COLOR_WINDOW + 1;
  Hgdi mark = (state & DFCS_INACTIVE) ? display::COLOR_GRAYTEXT + 1 : display::COLOR_WINDOWTEXT + 1;
  DrawTarget target(dc);
  if (!target.Valid()) return false;
  Rect r = target.ToSurface(rect.Normalized());
  Paint facePaint = FillPaint(target, face), markPaint = FillPaint(target, mark);
  bool radio = (state & 0xF) == DFCS_BUTTONRADIO;
  Coverage outer = radio ? RoundedRectCoverage(r, r.Width(), r.Height()) : RoundedRectCoverage(r, 0, 0);
  Rect innerRect = r.Inflate(-1, -1);
  Coverage inner = radio ? RoundedRectCoverage(innerRect, innerRect.Width(), innerRect.Height())
                         : RoundedRectCoverage(innerRect, 0, 0);
  // Leaves a one-pixel frame, painted in the mark colour, so an inactive control has a grey frame
  // as well as a grey mark.
  outer.Subtract(inner);
  PaintSpans(target, inner.Spans(), facePaint, R2_COPYPEN);
  PaintSpans(target, outer.Spans(), markPaint, R2_COPYPEN);
  if (state & DFCS_CHECKED) {
    // The mark sits a quarter of the size in, at least 2 pixels: a 13-pixel box insets by 3,
    // leaving 7.
    Rect m = r.Inflate(-std::max(2, r.Width() / 4), -std::max(2, r.Height() / 4));
    if (radio) {
      PaintSpans(target, RoundedRectCoverage(m, m.Width(), m.Height()).Spans(), markPaint, R2_COPYPEN);
    } else {
      std::vector<Point> tick{{m.left, m.top + m.Height() / 2},
                              {m.left + m.Width() / 3, m.bottom - 1},
                              {m.right - 1, m.top}};
      PaintSpans(target, PolylineCoverage(tick, 2, PS_SOLID).Spans(), markPaint, R2_COPYPEN);
    }
  }
  return true;
}

ColourRef SetPixel(Hdc dc, int32_t x, int32_t y, ColourRef colour) noexcept {
  DrawTarget target(dc);
  if (!target.Valid()) return kInvalidColour;
  Point p{target.X(x), target.Y(y)};
  if (!target.Clip().Contains(p)) return kInvalidColour;
  Surface& s = target.Target();
  // The colour is converted once, so the answer is the colour stored, which may differ from the
  // one asked for.
  uint32_t value = s.ValueOfColour(colour);
  s.Write(p.x, p.y, value);
  NoteDrawn(target, {p.x, p.y, p.x + 1, p.y + 1});
  return s.ColourOfValue(value);
}

ColourRef GetPixel(Hdc dc, int32_t x, int32_t y) noexcept {
  DrawTarget target(dc);
  if (!target.Valid()) return kInvalidColour;
  Point p{target.X(x), target.Y(y)};
  // Reading obeys the clip too: a pixel outside it answers kInvalidColour even if the surface has
  // it.
  if (!target.Clip().Contains(p)) return kInvalidColour;
  return target.Target().ColourOfValue(target.Target().Read(p.x, p.y));
}

bool PatternBlit(Hdc dc, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t rop) noexcept {
  DrawTarget target(dc);
  if (!target.Valid()) return false;
  uint8_t code = Rop3Byte(rop);
  // There is no source DC here, so a raster operation that needs source pixels is refused before
  // anything is painted.
  if (Rop3UsesSource(code)) {
    SetLastError(kErrorInvalidParameter);
    return false;
  }
  // Negative extents reach back from the start: x = 10 with width -4 covers 6 up to 10.
  Rect r = target.ToSurface(Rect{x, y, x + width, y + height}.Normalized());
  PaintRectRop3(target, r, BrushPaint(target), code);
  return true;
}

}  // namespace platform::gdi
