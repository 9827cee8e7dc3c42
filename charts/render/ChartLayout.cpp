/*
 * Works out the rectangle a chart draws in and places its title and legend there. When the texts
 * come before the plot, each cuts a band from rcChart, and its rectangle and band size are stored
 * in both parameter sets. When they come after it, bGetDrawingRect takes the stored bands off, and
 * the stored rectangles are fitted to the current size by PlaceStoredRect. The legend is measured
 * first and then drawn by a second walk over the same entries.
 */
#include "charts/render/ChartLayout.h"

#include <algorithm>
#include <string>

#include "charts/render/ChartColours.h"
#include "charts/render/ChartShapes.h"
#include "common/component/DrawingSurfaceInterface.h"

namespace charts {

namespace {

constexpr int32_t kRoundedCorner = 10;
constexpr int32_t kLegendRight = 1, kLegendLeft = 2, kLegendTop = 3, kLegendBottom = 4;
constexpr int32_t kTitleTop = 3, kTitleBottom = 4;
// Legend entries beyond this many are not laid out.
constexpr int32_t kMostLegendEntries = 100000;

// Scales a length in pixels by the horizontal resolution, cutting off the fraction; vertical gaps
// use it too.
int32_t nUnit(const CChart& chart, int32_t pixels) noexcept {
  return int32_t(pixels * chart.EffectiveParams.dResolutionX);
}

// Rounds up, so that 7 entries in 3 columns need 3 rows.
int32_t nCeilDiv(int32_t a, int32_t b) noexcept { return b > 0 ? (a + b - 1) / b : a; }

// Stored rectangles are kept as top, left, bottom, right.
ChartRect FromStored(const int32_t* stored) noexcept { return {stored[1], stored[0], stored[3], stored[2]}; }
void ToStored(const ChartRect& rect, int32_t* stored) noexcept {
  stored[0] = rect.top;
  stored[1] = rect.left;
  stored[2] = rect.bottom;
  stored[3] = rect.right;
}

// Both parameter sets must receive the same rectangle; the function picks the field out of either
// record.
void StoreInBoth(CChart& chart, int32_t* (*field)(ChartSettingsRecord&), const ChartRect& rect) noexcept {
  ToStored(rect, field(chart.EffectiveParams.ChartSettings));
  ToStored(rect, field(chart.RequestedParams.ChartSettings));
}

int32_t* StoredLegend(ChartSettingsRecord& s) noexcept { return s.rcStoredLegend; }
int32_t* StoredTitle(ChartSettingsRecord& s) noexcept { return s.rcStoredTitle; }

void SetBand(CChart& chart, int32_t side, int32_t size) noexcept {
  chart.EffectiveParams.ChartSettings.anBandSizes[side] = size;
  chart.RequestedParams.ChartSettings.anBandSizes[side] = size;
}
// The order is shared with bGetDrawingRect, which reads the bands by the plain indices 0 to 3.
enum : int32_t { kBandLeft = 0, kBandRight = 1, kBandTop = 2, kBandBottom = 3 };

// The size of a rows-and-columns choice.
void SizeOfChoice(const LegendLayout& layout, int32_t base_w, int32_t base_h, int32_t widest, int32_t highest,
                  int32_t u, int32_t* width, int32_t* height, int32_t* columnWidth) noexcept {
  // The sums are made in 64 bits and capped at INT32_MAX, since many wide entries could overflow
  // an int.
  int64_t w = base_w, h = base_h;
  // In a single row each entry is only as wide as its own text, and a column width of -1 tells
  // DrawLegend so. The 3 * u cover the space before the mark, the mark and the gap after it: with
  // u 4, a text 30 wide takes 42.
  if (layout.nRows == 1) {
    for (const TextSize& entry : layout.entries) w += int64_t(entry.cx) + 3 * u;
    *columnWidth = -1;
  } else {
    w += int64_t(layout.nColumns) * (widest + 3 * u);
    *columnWidth = widest;
  }
  h += int64_t(layout.nRows) * (highest + u);
  *width = int32_t(std::min<int64_t>(w, INT32_MAX));
  *height = int32_t(std::min<int64_t>(h, INT32_MAX));
}

}  // namespace

// In sample mode an entry without a label is named by its place in the legend, not by its entry
// number.
std::u16string LegendText(CChart& chart, int32_t entry, int32_t ordinal) {
  std::u16string text = chart.GetSeriesLabel(entry);
  if (text.empty() && chart.bSampleMode()) {
    const std::string number = std::to_string(ordinal);
    text = u"Series " + std::u16string(number.begin(), number.end());
  }
  return text;
}

// Measures all entries and then looks for the first arrangement that fits the room. A legend at
// the side starts as one column and gains columns; one at the top or bottom starts as one row and
// gains rows.
void MeasureLegend(CChart& chart, LegendLayout& layout, const ChartRect& room, int32_t* width,
                   int32_t* height) noexcept {
  const int32_t u = nUnit(chart, 4);
  CChartFont font(chart, chart.EffectiveParams.Fonts[kFontLegend]);
  // A row is at least u high, even if the texts are empty.
  int32_t widest = 0, highest = u;
  layout.entries.clear();
  int32_t previous = 0;
  try {
    for (int32_t entry = chart.NextSeries(0), n = 1; entry != -1 && n <= kMostLegendEntries;
         entry = chart.NextSeries(entry), ++n) {
      const TextSize size = MeasureChartText(chart, font, LegendText(chart, entry, n));
      layout.entries.push_back(size);
      widest = std::max(widest, size.cx);
      highest = std::max(highest, size.cy);
      // Ends a walk that would swing back to the entry before this one.
      if (chart.NextSeries(entry) == previous) break;
      previous = entry;
    }
  } catch (...) {
  }
  // Counts what was really measured: after an exception the entries so far are kept, and
  // DrawLegend draws no more than these.
  const int32_t count = int32_t(layout.entries.size());
  const int32_t position = chart.EffectiveParams.ChartSettings.PosLegende;
  const bool bVertical = position == kLegendRight || position == kLegendLeft;
  // The extra 2 * u is the outer margin that DrawLegend takes off again, at the left and right of
  // a side legend or above and below the others.
  const int32_t baseW = u + (bVertical ? 2 * u : 0), baseH = u + (bVertical ? 0 : 2 * u);
  const int32_t roomW = room.right - room.left, roomH = room.bottom - room.top;
  if (bVertical) {
    layout.nRows = count;
    layout.nColumns = 1;
  } else {
    layout.nColumns = count;
    layout.nRows = 1;
  }
  int32_t w = 0, h = 0, columnWidth = -1;
  for (;;) {
    SizeOfChoice(layout, baseW, baseH, widest, highest, u, &w, &h, &columnWidth);
    if (w <= roomW && h <= roomH) break;
    if (bVertical) {
      // With all entries in one row nothing more can be gained, so the single column is restored
      // although it is too large; DrawLegend then stops at the edge. An empty legend ends here
      // too, as its row count is 0.
      if (layout.nRows < 2) {
        layout.nRows = count;
        layout.nColumns = 1;
        SizeOfChoice(layout, baseW, baseH, widest, highest, u, &w, &h, &columnWidth);
        break;
      }
      ++layout.nColumns;
      // Ten entries go from 1 column of 10 rows to 2 of 5, 3 of 4, 4 of 3 and 5 of 2. The rows
      // reach 1 at the latest when there are as many columns as entries, so the loop ends.
      layout.nRows = nCeilDiv(count, layout.nColumns);
    } else {
      if (layout.nColumns < 2) {
        layout.nColumns = count;
        layout.nRows = 1;
        SizeOfChoice(layout, baseW, baseH, widest, highest, u, &w, &h, &columnWidth);
        break;
      }
      ++layout.nRows;
      layout.nColumns = nCeilDiv(count, layout.nRows);
    }
  }
  layout.nColumnWidth = columnWidth;
  layout.nRowHeight = highest;
  *width = w;
  *height = h;
}

// Moves a rectangle stored for the reference size into the current drawing rectangle, keeping its
// width and height. Without a usable drawing rectangle or reference size it stays as it is.
void PlaceStoredRect(CChart& chart, ChartRect* rect, bool bStoredSize) noexcept {
  const ChartSettingsRecord& s = chart.EffectiveParams.ChartSettings;
  const int32_t W = s.nReferenceWidth, H = s.nReferenceHeight;
  ChartRect d{};
  if (!chart.bGetDrawingRect(&d, false) || d.left < 0 || d.top < 0 || d.right <= 0 || d.bottom <= 0 || W <= 0 ||
      H <= 0)
    return;
  const int32_t width = rect->right - rect->left, height = rect->bottom - rect->top;
  const int32_t cx = (rect->left + rect->right) / 2, cy = (rect->top + rect->bottom) / 2;
  (void)bStoredSize;
  // The reference area is split into three by three cells, and the rectangle's centre picks one.
  // Borders belong to both neighbours, so the first match, the upper or left cell, wins. A centre
  // outside the area keeps cell 0.
  int32_t cell = 0;
  bool bFound = false;
  for (int32_t row = 0; row < 3 && !bFound; ++row)
    for (int32_t column = 0; column < 3 && !bFound; ++column)
      if (cx >= column * W / 3 && cx <= (column + 1) * W / 3 && cy >= row * H / 3 && cy <= (row + 1) * H / 3) {
        cell = row * 3 + column;
        bFound = true;
      }
  const double rx = double(d.right - d.left) / W, ry = double(d.bottom - d.top) / H;
  // The first column and row keep the distance to the left and top edge, the middle ones scale the
  // position, and the last keep the distance to the far edge. With a reference width of 300 and a
  // drawing 600 wide, 210 to 290 lies in the last column and moves to 510 to 590, still 10 from
  // the right.
  int32_t left = d.left + rect->left, top = d.top + rect->top;
  const int32_t column = cell % 3, row = cell / 3;
  if (column == 1) left = d.left + int32_t(rect->left * rx);
  if (column == 2) left = d.right - (W - rect->right) - width;
  if (row == 1) top = d.top + int32_t(rect->top * ry);
  if (row == 2) {
    top = d.bottom - (H - rect->bottom) - height;
    if (cell == 6 && top + height < 0) top = d.top;
  }
  *rect = {left, top, left + width, top + height};
}

// Positions other than top and bottom draw no title and leave rcChart alone.
void DrawTitle(CChart& chart) noexcept {
  const ChartSettingsRecord& s = chart.EffectiveParams.ChartSettings;
  const int32_t position = s.PositionTitre;
  if (position != kTitleTop && position != kTitleBottom) return;
  const std::u16string& text = chart.EffectiveParams.aStrings[kTextTitle];
  const FontEntry& entry = chart.EffectiveParams.Fonts[kFontTitle];
  CChartFont font(chart, entry);
  const int32_t u = nUnit(chart, 4);
  ChartRect band = chart.rcChart;
  if (!s.bTextsAfterPlot) {
    const TextSize size = MeasureChartText(chart, font, text);
    if (position == kTitleTop) {
      // The band is the text height plus u, but never reaches past the chart: text 20 high with u
      // 4 takes 24. What remains in rcChart is the room for legend and plot.
      band.bottom = int32_t(std::min<int64_t>(int64_t(band.top) + size.cy + u, chart.rcChart.bottom));
      chart.rcChart.top = band.bottom;
      SetBand(chart, kBandTop, band.bottom - band.top);
    } else {
      band.top = int32_t(std::max<int64_t>(band.top, int64_t(band.bottom) - u - size.cy));
      chart.rcChart.bottom = band.top;
      SetBand(chart, kBandBottom, band.bottom - band.top);
    }
    StoreInBoth(chart, StoredTitle, band);
  } else {
    ChartSettingsRecord copy = chart.EffectiveParams.ChartSettings;
    band = FromStored(copy.rcStoredTitle);
    PlaceStoredRect(chart, &band, false);
  }
  chart.rcAreas[kAreaTitle] = band;
  chart.rcTitle = band;
  const int32_t anchor = position == kTitleTop ? 1 : 9;
  DrawChartText(chart, font, nScreenColour(entry.nColour), text, band, anchor, band);
}

void DrawLegend(CChart& chart) noexcept {
  ChartSettingsRecord& s = chart.EffectiveParams.ChartSettings;
  const int32_t position = s.PosLegende;
  if (position < kLegendRight || position > kLegendBottom) return;
  const int32_t u = nUnit(chart, 4);
  LegendLayout layout;
  int32_t w = 0, h = 0;
  ChartRect rect{};
  if (!s.bTextsAfterPlot) {
    // The room is what the title left in rcChart, so the title must have been placed before.
    MeasureLegend(chart, layout, chart.rcChart, &w, &h);
    ChartRect& c = chart.rcChart;
    const int32_t cw = c.right - c.left, ch = c.bottom - c.top;
    if (position == kLegendRight || position == kLegendLeft) {
      // A legend lower than the room is centred in it; a higher one is cut to the room's height.
      const int32_t top = h < ch ? c.top + (ch - h) / 2 : c.top;
      const int32_t bottom = h < ch ? top + h : c.bottom;
      if (position == kLegendRight) {
        rect = {c.right - w, top, c.right, bottom};
        c.right -= w;
        SetBand(chart, kBandRight, w);
      } else {
        rect = {c.left, top, c.left + w, bottom};
        c.left += w;
        SetBand(chart, kBandLeft, w);
      }
      // Takes the outer margin off both sides, after the band with its full width w has been cut
      // from the chart.
      rect.left += u;
      rect.right -= u;
    } else {
      const int32_t left = w < cw ? c.left + (cw - w) / 2 : c.left;
      const int32_t right = w < cw ? left + w : c.right;
      if (position == kLegendTop) {
        rect = {left, c.top, right, c.top + h};
        c.top += h;
        // Adds to the band because the title may already hold part of it; DrawTitle sets its band
        // outright and would wipe out the legend's share if it ran second.
        SetBand(chart, kBandTop, s.anBandSizes[kBandTop] + h);
      } else {
        rect = {left, c.bottom - h, right, c.bottom};
        c.bottom -= h;
        SetBand(chart, kBandBottom, s.anBandSizes[kBandBottom] + h);
      }
      rect.top += u;
      rect.bottom -= u;
    }
    StoreInBoth(chart, StoredLegend, rect);
  } else {
    rect = FromStored(s.rcStoredLegend);
    // The legend may grow from its stored corner to the far edges of the reference area, as it is
    // moved to the current size only afterwards.
    const ChartRect room{0, 0, s.nReferenceWidth - rect.left - 1, s.nReferenceHeight - rect.top - 1};
    MeasureLegend(chart, layout, room, &w, &h);
    if (s.bLegendAutoSize) {
      const bool bVertical = position == kLegendRight || position == kLegendLeft;
      // The stored rectangle was saved without the outer margins, so they are taken off the
      // measured size as well. Should that leave a negative size, the full one is used.
      int32_t right = rect.left + w - (bVertical ? 2 * u : 0);
      int32_t bottom = rect.top + h - (bVertical ? 0 : 2 * u);
      if (right < rect.left) right = rect.left + w;
      if (bottom < rect.top) bottom = rect.top + h;
      rect.right = right;
      rect.bottom = bottom;
    }
    PlaceStoredRect(chart, &rect, s.bLegendAutoSize != 0);
  }
  chart.rcLegend = rect;
  ISurface* surface = chart.pSurface;
  // The rectangles above are worked out even without a surface; only the drawing is left out.
  if (!surface || bIsEmpty(rect)) return;
  DrawLegendBox(chart, rect, s.anColours[kColourLegendBack], s.anColours[kColourBorder], s.bRoundedLegend != 0,
                kRoundedCorner);
  // Paired with RestoreState at the end, so the loop below must be left by break and not by
  // return, or the clip would stay on the surface.
  surface->SaveState();
  if (chart.EffectiveParams.dResolutionX == 1.0)
    surface->Clip({rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top}, 2);
  const FontEntry& entry = chart.EffectiveParams.Fonts[kFontLegend];
  CChartFont font(chart, entry);
  const bool bVertical = position == kLegendRight || position == kLegendLeft;
  const int32_t columns = layout.nColumns > 0 ? layout.nColumns : 1;
  int32_t previousRight = rect.left;
  int32_t i = 0;
  // Must walk the entries in the order MeasureLegend did, since i picks the measured size. The
  // bound on i keeps it within the entries that were measured.
  for (int32_t series = chart.NextSeries(0); series != -1 && size_t(i) < layout.entries.size();
       series = chart.NextSeries(series), ++i) {
    // Entries fill row by row: with 3 columns, i = 4 is the second entry of the second row.
    const int32_t row = i / columns, column = i % columns;
    // In a single row each entry begins u after the end of the text before it; otherwise the
    // columns lie at equal steps.
    const int32_t x = layout.nColumnWidth == -1 ? previousRight + u
                                                : rect.left + u + column * (layout.nColumnWidth + 3 * u);
    const int32_t y = rect.top + u + row * (layout.nRowHeight + u);
    const ChartRect mark{x, y, x + u, y + layout.nRowHeight};
    const int32_t textWidth = layout.nColumnWidth == -1 ? layout.entries[size_t(i)].cx : layout.nColumnWidth;
    const ChartRect textBox{x + 2 * u, y, x + 2 * u + textWidth, y + layout.nRowHeight};
    // A side legend ends at the first mark below its box, the others at the first mark beyond the
    // right edge.
    if (bVertical && mark.bottom > rect.bottom) break;
    if (!bVertical && mark.right > rect.right) break;
    std::u16string text;
    // If the text cannot be built it stays empty, and the symbol is still drawn.
    try {
      text = LegendText(chart, series, i + 1);
    } catch (...) {
    }
    DrawChartText(chart, font, nScreenColour(entry.nColour), text, textBox, 4, rect);
    chart.DrawLegendSymbol(series, mark);
    previousRight = textBox.right;
  }
  chart.rcAreas[kAreaLegend] = rect;
  surface->RestoreState();
}

}  // namespace charts

namespace charts {

// Takes the host's client size when there is one, else the four stored words, else 639 by 479. The
// rectangle is written to out even when it is empty and the result is false.
bool CChart::bGetDrawingRect(ChartRect* out, bool bMargins) noexcept {
  const ChartParams& p = EffectiveParams;
  ChartRect rect{};
  bool bFromHost = false;
  if (p.nDestinationKind == kDestinationHost && p.pHost) {
    int32_t width = 0, height = 0;
    if (p.pHost->bClientSize(&width, &height)) {
      int32_t x = 0, y = 0;
      // Only host kinds above 1 are asked for an origin; without one the rectangle starts at 0, 0.
      if (p.pHost->nKind() > 1 && !p.pHost->bOrigin(&x, &y)) x = y = 0;
      rect = {x, y, int32_t(int64_t(x) + width), int32_t(int64_t(y) + height)};
      bFromHost = true;
    }
  }
  if (!bFromHost) {
    rect = {p.nWord0, p.nWord1, p.nWord2, p.nWord3};
    if (bIsEmpty(rect)) rect = {0, 0, 639, 479};
  }
  if (bMargins) {
    const ChartSettingsRecord& s = p.ChartSettings;
    // The bands are taken off only when the texts follow the plot. Otherwise DrawTitle and
    // DrawLegend cut them from rcChart themselves, and they would count twice.
    if (s.bTextsAfterPlot) {
      rect.left += s.anBandSizes[0];
      rect.right -= s.anBandSizes[1];
      rect.top += s.anBandSizes[2];
      rect.bottom -= s.anBandSizes[3];
    }
    if (s.bMargin) {
      // At resolution 1 the margin is 7 on each side, so a width of 300 leaves 286.
      const int32_t mx = int32_t(7 * p.dResolutionX), my = int32_t(7 * p.dResolutionY);
      rect.left += mx;
      rect.right -= mx;
      rect.top += my;
      rect.bottom -= my;
    }
    if (!s.bTextsAfterPlot && !s.bMargin) ReportWarning(kWarnNoMargins);
  }
  *out = rect;
  return !bIsEmpty(rect);
}

// The title goes first, as the legend is centred in the room left over; if nothing is left there
// is no legend.
void CChart::DrawTitleAndLegend() noexcept {
  DrawTitle(*this);
  if (!bIsEmpty(rcChart)) DrawLegend(*this);
}

// Takes the entry as the number whose colour is wanted. CPieChart overrides this to pass a point
// number instead.
void CChart::DrawLegendSymbol(int32_t entry, const ChartRect& rect) noexcept {
  DrawLegendMark(*this, nScreenColour(GetSeriesColour(entry)), rect);
}

}  // namespace charts
