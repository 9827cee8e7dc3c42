#pragma once
// The language's shape, pen and brush functions on the current
// destination: each builds the pen and brush of its call from its colour
// and width arguments and the destination's settings, draws through the
// destination's surface in the stored raster mode, and refreshes the
// touched rectangle. Without a current destination they do nothing. An
// argument left out is the omitted marker (kOmitted).
#include <cstdint>
#include <vector>

#include "drawing/surface/DrawingDescriptors.h"

class CDrawingLibrary;
class CDrawingSettings;

// The pen of one call: the current pen for an omitted colour, no line for
// a transparent colour or width 0, else a solid pen of the colour and width.
PenDesc PenOfCall(const CDrawingSettings& settings, uint32_t colour, int32_t width, int32_t penFlag) noexcept;
// The brush of one call: the current brush, no fill, or a solid brush.
BrushDesc BrushOfCall(const CDrawingSettings& settings, uint32_t colour) noexcept;

void DrawLineFunction(CDrawingLibrary& library, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour,
                      int32_t width) noexcept;
void DrawPointFunction(CDrawingLibrary& library, int32_t x, int32_t y, uint32_t colour, int32_t alpha) noexcept;
void SetPenFunction(CDrawingLibrary& library, uint32_t colour, int32_t style, int32_t width, int32_t alpha) noexcept;
void SetBrushFunction(CDrawingLibrary& library, uint32_t colour, int32_t style, int32_t alpha) noexcept;
// Rectangles and ellipses from (x1, y1) to (x2, y2).
void DrawRectangleFunction(CDrawingLibrary& library, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t fill,
                           uint32_t line) noexcept;
void DrawEllipseFunction(CDrawingLibrary& library, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t fill,
                         uint32_t line) noexcept;
// The elliptic segments (filled or outlined): the surface of this
// component draws none, so the call refreshes the destination only.
void DrawSegmentFunction(CDrawingLibrary& library) noexcept;
// A polygon over the points (checked by PolygonFunction.h) with the brush
// of the fill colour and the pen of the line colour at the current pen's
// width; refreshes all.
void DrawPolygonFunction(CDrawingLibrary& library, const std::vector<DrawPoint>& points, uint32_t fill,
                         uint32_t line) noexcept;
