/*
 * Draws lines, rectangles and ellipses with GDI tools that live for one call only. Each primitive
 * turns its colours into a pen and a brush, and WithTools creates, selects and deletes the handles
 * around the shape. The members Pen and Brush stand in when a colour is not set, and nothing is
 * drawn while dc_ is 0.
 */
#include "controls/appearance/markup/DrawingCanvas.h"

#include "controls/appearance/colours/Shades.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Records.h"

namespace gdi = platform::gdi;

namespace {
// With this value of nRop the context's own mix mode is left alone, as with kCopyPen.
constexpr int32_t kRopUnset = 256;
}  // namespace

CanvasPen CDrawingCanvas::BuildPen(uint32_t colour, int32_t width) const noexcept {
  // The current pen comes back with its own width; `width` counts only for a colour that is given.
  if (colour == kColourNotSet) return Pen;
  CanvasPen pen;
  if (bIsTransparentColour(colour) || width == 0) return pen;
  pen.style = kSolid, pen.width = width, pen.colour = colour;
  return pen;
}

CanvasBrush CDrawingCanvas::BuildBrush(uint32_t colour) const noexcept {
  if (colour == kColourNotSet) return Brush;
  CanvasBrush brush;
  if (bIsTransparentColour(colour)) return brush;
  brush.style = kSolid, brush.colour = colour;
  return brush;
}

template <class Shape>
void CDrawingCanvas::WithTools(const CanvasPen& pen, const CanvasBrush& brush, Shape shape) noexcept {
  if (!dc_) return;
  const int32_t saved = gdi::SaveDc(dc_);
  if (nRop != kCopyPen && nRop != kRopUnset) gdi::SetRop2(dc_, nRop);
  // A null pen is selected and not just skipped, because the context always holds some pen and
  // would outline with that one. The null brush below does the same for the fill.
  const gdi::Hgdi penHandle = pen.style == kSolid ? gdi::CreatePen(gdi::PS_SOLID, pen.width, nColourToRgb(pen.colour))
                                                  : gdi::CreatePen(gdi::PS_NULL, 0, 0);
  gdi::LogBrush record{brush.style == kSolid ? gdi::BS_SOLID : gdi::BS_NULL, nColourToRgb(brush.colour), 0};
  const gdi::Hgdi brushHandle = gdi::CreateBrush(record);
  gdi::SelectObject(dc_, penHandle);
  gdi::SelectObject(dc_, brushHandle);
  shape();
  // Restoring puts the old pen and brush back and has to come before the deletes, since GDI
  // objects must not be deleted while selected.
  gdi::RestoreDc(dc_, saved);
  gdi::DeleteObject(penHandle);
  gdi::DeleteObject(brushHandle);
}

// GDI leaves out the end point of a line, so the pixel at x2, y2 is not set.
void CDrawingCanvas::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) noexcept {
  WithTools(BuildPen(colour, 1), CanvasBrush{}, [&] {
    gdi::MoveTo(dc_, x1 + nOriginX, y1 + nOriginY);
    gdi::LineTo(dc_, x2 + nOriginX, y2 + nOriginY);
  });
}

void CDrawingCanvas::DrawRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t fill, uint32_t outline) noexcept {
  // Only rectangles follow nPenWidth; lines and ellipses ask for width 1.
  WithTools(BuildPen(outline, nPenWidth), BuildBrush(fill),
            [&] { gdi::DrawRectangle(dc_, x1 + nOriginX, y1 + nOriginY, x2 + nOriginX, y2 + nOriginY); });
}

void CDrawingCanvas::DrawEllipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t fill,
                                 uint32_t outline) noexcept {
  WithTools(BuildPen(outline, 1), BuildBrush(fill),
            [&] { gdi::DrawEllipse(dc_, x1 + nOriginX, y1 + nOriginY, x2 + nOriginX, y2 + nOriginY); });
}
