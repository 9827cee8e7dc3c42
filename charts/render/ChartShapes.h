#pragma once
// The shapes the chart kinds share on the drawing surface: pens and
// brushes as the charts build them, filled rectangles (plain, gradient, the
// 3-D side face), the legend box and the point markers.
#include <cstdint>

#include "charts/chart/Chart.h"
#include "common/component/DrawingRecords.h"

namespace charts {

// A pen of width 1, the colour's opacity 255, join 2, miter limit 10.0 and
// the parameters' line-style word.
PenDesc ChartPen(const CChart& chart, uint32_t colour) noexcept;
// A solid brush, or an empty one (nothing filled) for kNoFill.
inline constexpr uint32_t kNoFill = 0xFF000000;
BrushDesc ChartBrush(uint32_t colour) noexcept;

// A two-colour gradient over the rectangle at the parameters' opacity; the
// direction flag exchanges the colours and the orientation.
void FillGradientRect(CChart& chart, int32_t left, int32_t right, int32_t top, int32_t bottom, uint32_t endColour,
                      uint32_t startColour, int32_t direction) noexcept;
void DrawRect(CChart& chart, const PenDesc* pen, const BrushDesc& brush, int32_t left, int32_t top, int32_t right,
              int32_t bottom) noexcept;
void DrawDepthFace(CChart& chart, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t fill,
                   uint32_t outline) noexcept;
// The legend's box: its background (none for -1 or no colour) and its
// outline, with rounded corners when asked.
void DrawLegendBox(CChart& chart, const ChartRect& rect, int32_t background, int32_t border, bool bRounded,
                   int32_t corner) noexcept;
// The root legend mark of an entry in colour c: a gradient (Degrade) or a
// solid fill, outlined.
void DrawLegendMark(CChart& chart, uint32_t colour, const ChartRect& rect) noexcept;
// A point marker of a shape (0 circle, 1 diamond, 2 triangle, 3 square,
// 4 cross) around (x, y).
void DrawPointMarker(CChart& chart, int32_t shape, int32_t size, const PenDesc& pen, const BrushDesc& brush,
                     int32_t x, int32_t y) noexcept;

}  // namespace charts
