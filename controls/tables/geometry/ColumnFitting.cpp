// Columns fitted to their content: each column as wide as its title and
// its widest value, then the room left shared over the visible columns.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/text/SelectedFont.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"
#include "platform/gdi/Text.h"
#include "platform/ui/Paint.h"

namespace ui = platform::ui;
namespace gdi = platform::gdi;

namespace {

// The header has no margin of its own; a title takes 4 pixels more.
constexpr int32_t kTitleExtra = 4;
constexpr int32_t kSourceRowsMeasured = 10;

// The widest line of a text in a font (null: the context's own).
int32_t nWidestLineWidth(ui::Hdc dc, const LogFontRecord* font, const std::u16string& text) {
  const CSelectedFont selected(dc, font);
  int32_t widest = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(u"\r\n", start);
    if (end == std::u16string::npos) end = text.size();
    gdi::Size size;
    if (end > start && gdi::TextExtent(dc, text.data() + start, int32_t(end - start), &size))
      widest = std::max(widest, int32_t(size.cx));
    start = end + 2;
  }
  return widest;
}

}  // namespace

void CTable::MeasureColumnsForFit(ui::Hdc dc, bool useDataSource, std::vector<int32_t>& measures) noexcept {
  int32_t first = nFirstVisibleRow(), last = first + nVisibleRows();
  if (useDataSource) first = 0, last = kSourceRowsMeasured;
  last = std::min(last, nGetRowCount());
  for (int32_t c = 0; c < columnCount; ++c) {
    CTableColumn* column = columns[size_t(c)];
    int32_t& measure = measures[size_t(c)];
    measure = std::max(column->nMinimumWidth(), nWidestLineWidth(dc, nullptr, column->title) + kTitleExtra);
    for (int32_t row = std::max(first, 0); row < last; ++row) {
      if (pCalculationRow(row)) continue;
      CTypedValue value;
      GetCellValue(c, row, &value);
      const std::shared_ptr<CTextStyle> style = pGetCellStyle(nullptr, row, c, false);
      measure = std::max(measure, nWidestLineWidth(dc, style ? &style->font : nullptr, column->DisplayText(value)));
    }
  }
}

// Each visible column takes an equal share of the room left, the first
// ones a pixel of the remainder; none when the fill column takes it.
void CTable::ShareRoomLeft(std::vector<int32_t>& measures) const noexcept {
  if (bFillColumnTakesRoom()) return;
  std::vector<int32_t> shown;
  int32_t room = nAcross() - nFixedAreaWidth();
  for (int32_t number : displayOrder)
    if (const CTableColumn* column = pGetColumn(number); column && column->visible)
      shown.push_back(number), room -= measures[size_t(number)];
  if (room <= 0 || shown.empty()) return;
  const int32_t n = int32_t(shown.size());
  for (int32_t at = 0; at < n; ++at) measures[size_t(shown[size_t(at)])] += room / n + (at < room % n ? 1 : 0);
}

std::vector<int32_t> CTable::FittedWidths(bool useDataSource) noexcept {
  if (columnCount == 0) return {};
  const ui::Hdc dc = ui::ClientDc(hWnd());
  // Without a window there is nothing to measure in.
  if (!dc) return {};
  std::vector<int32_t> measures(size_t(columnCount), 0);
  MeasureColumnsForFit(dc, useDataSource, measures);
  ui::ReleaseDc(hWnd(), dc);
  ShareRoomLeft(measures);
  for (int32_t c = 0; c < columnCount; ++c)
    measures[size_t(c)] = std::max(columns[size_t(c)]->nMinimumWidth(), std::min(measures[size_t(c)], nAcross()));
  return measures;
}

void CTable::FitColumns(bool useDataSource) noexcept {
  const std::vector<int32_t> widths = FittedWidths(useDataSource);
  if (widths.empty()) return;
  for (int32_t c = 0; c < columnCount; ++c) {
    CTableColumn* column = columns[size_t(c)];
    column->SetWidth(widths[size_t(c)]);
    column->baseWidth = widths[size_t(c)];
  }
  if (editing) PlaceEditors(true);
  UpdateHorizontalExtent();
  InvalidateHeader();
  Invalidate(nullptr, 0);
}

bool CTable::bFitWidthsInto(IListSource* source, int32_t* widths, int32_t count) noexcept {
  if (!source || !widths || count < 0) return false;
  std::fill(widths, widths + count, 0);
  const std::vector<int32_t> fitted = FittedWidths(true);
  std::copy_n(fitted.begin(), std::min(size_t(count), fitted.size()), widths);
  return true;
}
