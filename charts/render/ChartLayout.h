#pragma once
// The layout every chart kind starts its drawing with: the title band,
// then the legend's band, taken off the chart rectangle (automatic mode),
// or drawn in their stored rectangles after the plot, anchored to the
// nearest edges when the chart changes size (stored mode).
#include <cstdint>
#include <vector>

#include "charts/chart/Chart.h"
#include "charts/render/ChartText.h"

namespace charts {

// The legend's size choice: rows, columns and the entries' sizes.
struct LegendLayout {
  ChartRect rect{};
  int32_t nRows = 0;
  int32_t nColumns = 0;
  int32_t nColumnWidth = -1;  // -1: one row of entries of their own widths
  int32_t nRowHeight = 0;
  std::vector<TextSize> entries;
};

void DrawTitle(CChart& chart) noexcept;
void DrawLegend(CChart& chart) noexcept;
// The entry sizes and the rows and columns that fit `room`; the size in
// *width and *height.
void MeasureLegend(CChart& chart, LegendLayout& layout, const ChartRect& room, int32_t* width, int32_t* height) noexcept;
// A stored rectangle shifted and anchored to the drawing rectangle's edges
// (the 3 x 3 cell of its centre in the reference size decides).
void PlaceStoredRect(CChart& chart, ChartRect* rect, bool bStoredSize) noexcept;
// The text of legend entry `entry` (the sample default when it has none).
std::u16string LegendText(CChart& chart, int32_t entry, int32_t ordinal);

}  // namespace charts
