/*
 * Draws lines, points, rectangles, ellipses and polygons on the current destination, and sets its
 * pen and brush. A drawing function opens a DrawCall, stops when it is not ready, gets its pen and
 * brush from PenOfCall and BrushOfCall, draws, and asks for a redraw. The two setters store their
 * descriptor in the settings, where later calls find it when they leave a colour out (kOmitted).
 */
#include "drawing/functions/ShapeFunctions.h"

#include <algorithm>

#include "common/component/DrawingInterfaces.h"
#include "drawing/colour/ColourValues.h"
#include "drawing/component/DrawingLibrary.h"
#include "drawing/functions/DrawCall.h"
#include "drawing/state/DrawingSettings.h"
#include "drawing/surface/DrawingSurface.h"
#include "drawing/surface/GdiSelection.h"
#include "platform/gdi/Draw.h"
#include "platform/ui/Paint.h"

namespace {

// Two markers count as no colour: whatever bIsTransparent accepts, and all bits set.
bool bNoColour(uint32_t colour) { return bIsTransparent(colour) || colour == 0xFFFFFFFF; }

// Rectangles and ellipses: the line's width is the current pen's when the
// line colour is left out, else 1.
template <typename Draw>
void DrawBox(CDrawingLibrary& library, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t fill, uint32_t line,
             Draw draw) noexcept {
  const DrawCall call(library);
  if (!call.bReady()) return;
  const int32_t width = line == kOmitted ? call.Settings().Pen().width : 1;
  const PenDesc pen = PenOfCall(call.Settings(), line, width, library.nPenFlag());
  const BrushDesc brush = BrushOfCall(call.Settings(), fill);
  // The rectangle is a position and a size: (10, 10) to (50, 30) becomes 40 × 20. Corners given in
  // reverse order make the size negative.
  draw(call.Surface(), brush, pen, DrawRect{x1, y1, int32_t(int64_t(x2) - x1), int32_t(int64_t(y2) - y1)});
  // The redrawn area is larger than the box to take in the line: a pen 5 wide adds 7 on each side.
  // The corners are put in order with min and max, and the sums are made in 64 bits so that they
  // cannot overflow.
  const int64_t h = int64_t(pen.width) + 2;
  call.Refresh(std::min(x1, x2) - h, std::min(y1, y2) - h, std::max(x1, x2) + h, std::max(y1, y2) + h);
}

// The segment again straight on the destination's window, with a solid pen
// of the width and colour (the null pen for no colour or no width).
void DrawLineOnWindow(IDrawingDestination& destination, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                      uint32_t colour, int32_t width) noexcept {
  const platform::ui::Hwnd window = destination.hWindow();
  const platform::gdi::Hdc dc = window ? platform::ui::ClientDc(window) : 0;
  if (!dc) return;
  {
    // The inner block ends the selection's life before the device context it works on is released.
    GdiSelection pen;
    pen.SetDc(dc);
    pen.SelectPen(PenDesc{56, kPenSolid, width, colour});
    const platform::gdi::Point points[2] = {{x1, y1}, {x2, y2}};
    platform::gdi::Polyline(dc, points, 2);
  }
  platform::ui::ReleaseDc(window, dc);
}

}  // namespace

PenDesc PenOfCall(const CDrawingSettings& settings, uint32_t colour, int32_t width, int32_t penFlag) noexcept {
  const PenDesc& current = settings.Pen();
  if (colour == kOmitted) {
    // A copy, so the changes below do not reach the stored pen. The width argument plays no part
    // here; the current pen's width stays.
    PenDesc pen = current;
    pen.word24 = 2;
    pen.word16 = uint32_t(penFlag);
    return pen;
  }
  PenDesc pen{56, kPenSolid, width, colour, uint32_t(penFlag), 255, 2, 2, 10.0};
  // No colour or a width of 0 gives the null pen, so the shape is drawn without an outline.
  if (bNoColour(colour) || width == 0) pen = PenDesc{56, kPenNone, 1, kBlack, 0, 255, 0, 2, 10.0};
  // Taken from the current pen in every case that gets this far, the null pen included.
  pen.tail[3] = current.tail[3];
  return pen;
}

BrushDesc BrushOfCall(const CDrawingSettings& settings, uint32_t colour) noexcept {
  if (colour == kOmitted) return settings.Brush();
  // A hollow brush leaves the inside of the shape as it was, so only the outline shows.
  if (bNoColour(colour)) return BrushDesc{nullptr, 24, kBrushHollow, 6, kBlack, 255};
  return BrushDesc{nullptr, 24, kBrushSolid, 6, colour, 255};
}

void DrawLineFunction(CDrawingLibrary& library, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour,
                      int32_t width) noexcept {
  const DrawCall call(library);
  if (!call.bReady()) return;
  call.Surface().DrawLine(PenOfCall(call.Settings(), colour, width, library.nPenFlag()), {x1, y1}, {x2, y2});
  // The corners are ordered and widened by the line's width: (10, 20) to (4, 30) with width 2
  // redraws {2, 18, 12, 32}.
  call.Refresh(int64_t(std::min(x1, x2)) - width, int64_t(std::min(y1, y2)) - width,
               int64_t(std::max(x1, x2)) + width, int64_t(std::max(y1, y2)) + width);
  // The window's pen is made from the colour argument itself, so a line that leaves it out is not
  // repeated there.
  if (colour != kOmitted) DrawLineOnWindow(call.Destination(), x1, y1, x2, y2, colour, width);
}

void DrawPointFunction(CDrawingLibrary& library, int32_t x, int32_t y, uint32_t colour, int32_t alpha) noexcept {
  const DrawCall call(library);
  if (!call.bReady()) return;
  PenDesc pen = PenOfCall(call.Settings(), colour, 1, library.nPenFlag());
  // The alpha goes with a colour given in the call; without one the current pen's alpha stays.
  // Only the low byte counts: -1 gives 255 and 256 gives 0.
  if (colour != kOmitted) pen.alpha = uint32_t(alpha) & 0xFF;
  call.Surface().DrawPixel(pen, {x, y});
  call.Refresh(int64_t(x) - 3, int64_t(y) - 3, int64_t(x) + 3, int64_t(y) + 3);
}

void SetPenFunction(CDrawingLibrary& library, uint32_t colour, int32_t style, int32_t width, int32_t alpha) noexcept {
  const DrawCall call(library);
  if (!call.bReady()) return;
  // Only styles 1 and 5 are told apart; every other number gives a solid line.
  const int32_t penStyle = style == 1 ? kPenDash : style == 5 ? kPenNone : kPenSolid;
  // Starts as the null pen, which is what gets stored when there is no colour or the width is 0.
  PenDesc pen{56, kPenNone, 1, kBlack, 0, 255, 0, 2, 10.0};
  if (!bNoColour(colour) && width != 0) {
    // On a destination that keeps no alpha the pen is stored as opaque, whatever was asked for.
    const uint32_t kept = call.Destination().bKeepsAlpha() ? uint32_t(alpha) & 0xFF : 255;
    pen = PenDesc{56, penStyle, width, colour, 0, kept, 0, 2, 10.0};
  }
  call.Settings().SetPen(&call.Surface(), pen);
}

void SetBrushFunction(CDrawingLibrary& library, uint32_t colour, int32_t style, int32_t alpha) noexcept {
  if (style != 0 && style != 1) return;  // other styles change nothing
  const DrawCall call(library);
  if (!call.bReady()) return;
  const bool hollow = style == 1 || bNoColour(colour);
  const uint32_t kept = call.Destination().bKeepsAlpha() ? uint32_t(alpha) & 0xFF : 255;
  // Style 1 with a real colour is hollow but still stores that colour; only a missing colour
  // becomes kBlack.
  const BrushDesc brush{nullptr, 24, hollow ? kBrushHollow : kBrushSolid, 6, bNoColour(colour) ? kBlack : colour, kept};
  call.Settings().SetBrush(&call.Surface(), brush);
  // The surface is given the brush as the settings now hold it, so the settings have to be changed
  // first.
  call.Surface().SetBrush(call.Settings().Brush());
}

void DrawRectangleFunction(CDrawingLibrary& library, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t fill,
                           uint32_t line) noexcept {
  DrawBox(library, x1, y1, x2, y2, fill, line,
          [](CDrawingSurface& surface, const BrushDesc& brush, const PenDesc& pen, const DrawRect& rect) {
            surface.DrawRectangle(brush, &pen, rect);
          });
}

void DrawEllipseFunction(CDrawingLibrary& library, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t fill,
                         uint32_t line) noexcept {
  DrawBox(library, x1, y1, x2, y2, fill, line,
          [](CDrawingSurface& surface, const BrushDesc& brush, const PenDesc& pen, const DrawRect& rect) {
            surface.DrawEllipse(brush, &pen, rect);
          });
}

void DrawSegmentFunction(CDrawingLibrary& library) noexcept {
  const DrawCall call(library);
  if (call.bReady()) call.RefreshAll();
}

void DrawPolygonFunction(CDrawingLibrary& library, const std::vector<DrawPoint>& points, uint32_t fill,
                         uint32_t line) noexcept {
  const DrawCall call(library);
  if (!call.bReady() || points.empty()) return;
  // Unlike in DrawBox, a line colour given in the call keeps the current pen's width instead of 1.
  const PenDesc pen = PenOfCall(call.Settings(), line, call.Settings().Pen().width, library.nPenFlag());
  call.Surface().DrawPolygon(BrushOfCall(call.Settings(), fill), &pen, points.data(), int32_t(points.size()));
  call.RefreshAll();
}
