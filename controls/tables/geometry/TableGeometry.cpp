// Where the header, the column titles, the columns and the cells of a
// table lie in its client area, and what lies under a point. The columns
// scroll sideways by the list base's horizontal offset. Rectangles are
// computed with the columns along x and turned when the table is
// horizontal (rows laid out as columns, the header on the left).
#include <algorithm>
#include <cstdlib>

#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/appearance/TableAppearance.h"
#include "controls/tables/table/Table.h"

namespace ui = platform::ui;

int32_t CTable::nFixedAreaWidth() const noexcept {
  const auto* look = dynamic_cast<const CTableAppearance*>(pAppearance);
  return look && look->rowSelector && !horizontal ? look->selectorWidth : 0;
}

int32_t CTable::nColumnsWidth(int32_t from, int32_t to, uint32_t flags) const noexcept {
  int32_t width = nFixedAreaWidth();
  const int32_t end = std::min(to, int32_t(displayOrder.size()));
  for (int32_t at = std::max(from, 0); at < end; ++at) {
    const CTableColumn* column = pGetColumn(displayOrder[size_t(at)]);
    if (!column || !column->visible) continue;
    if (flags & kStopAtFirstVisible) break;
    width += column->nWidth();
  }
  return width;
}

int32_t CTable::nColumnRowHeight(const CField* cell) const noexcept {
  const CTableColumn* column = pGetColumn(nColumnOfEditorField(cell));
  return column ? column->nWidth() : -1;
}

int32_t CTable::nColumnWidthInRow(int32_t column, int32_t row) noexcept {
  if (mergedCells && row >= 0) return nMergedCellWidth(row, column, nullptr);
  const CTableColumn* own = pGetColumn(column);
  return own ? own->nWidth() : 0;
}

// The columns scroll by the sideways offset from the header's start; what
// lies under the fixed area at the left is no column's.
int32_t CTable::nColumnAtX(int32_t x, int32_t row) noexcept {
  int32_t start = Oriented(headerRect).left - nHorizontalOffset();
  const int32_t fixed = nFixedAreaWidth();
  for (int32_t number : displayOrder) {
    const CTableColumn* column = pGetColumn(number);
    if (!column || !column->visible) continue;
    const int32_t right = start + (row == -1 ? nTitleGroupWidth(number) : nColumnWidthInRow(number, row));
    if (x >= std::max(start, fixed) && x < right) return number;
    start = std::max(right, start);
  }
  return -1;
}

ui::Rect CTable::Oriented(const ui::Rect& rect) const noexcept {
  return horizontal ? ui::Rect{rect.top, rect.left, rect.bottom, rect.right} : rect;
}

int32_t CTable::nAcross() const noexcept { return horizontal ? nTableHeight() : nTableWidth(); }

ui::Rect CTable::RowRectAlongColumns(int32_t row) noexcept {
  ui::Rect rect = CListBox::GetRowRect(row);
  rect.right = nAcross();
  rect.top += headerHeight;
  rect.bottom += headerHeight;
  return rect;
}

ui::Rect CTable::GetTableRowRect(int32_t row) noexcept { return Oriented(RowRectAlongColumns(row)); }

ui::Rect CTable::GetOwnCellRect(int32_t row, int32_t position) noexcept {
  ui::Rect rect = RowRectAlongColumns(row);
  const CTableColumn* column = pGetColumn(nColumnAtPosition(position));
  rect.left = nColumnsWidth(0, position, 0) - nHorizontalOffset();
  rect.right = rect.left + (column ? column->nWidth() : 0);
  return Oriented(rect);
}

// A merged cell spans the cells it covers, and a covered cell takes no room.
ui::Rect CTable::GetCellRect(int32_t row, int32_t position) noexcept {
  const int32_t number = nColumnAtPosition(position);
  if (!mergedCells || row < 0 || !pGetColumn(number)) return GetOwnCellRect(row, position);
  ui::Rect rect = Oriented(GetOwnCellRect(row, position));
  rect.right = rect.left + nColumnWidthInRow(number, row);
  rect.bottom = rect.top + nMergedCellHeight(row, number);
  return Oriented(rect);
}

int32_t CTable::nColumnAtPosition(int32_t position) const noexcept {
  return position >= 0 && size_t(position) < displayOrder.size() ? displayOrder[size_t(position)] : -1;
}

ui::Rect CTable::GetColumnRect(int32_t column, uint32_t flags) noexcept {
  const int32_t position = nFindInColumnOrder(column);
  const CTableColumn* own = pGetColumn(column);
  const int32_t along = horizontal ? nTableWidth() : nTableHeight();
  ui::Rect rect{nColumnsWidth(0, position, 0), headerHeight, 0, std::max(along, headerHeight)};
  if (flags & kColumnScrolled) rect.left -= nHorizontalOffset();
  rect.right = rect.left + (own ? own->nWidth() : 0);
  if (flags & kColumnWithHeader) rect.top -= headerHeight;
  if (flags & kColumnClipped) {
    rect.left = std::max(rect.left, 0);
    rect.right = std::min(rect.right, nAcross());
  }
  return Oriented(rect);
}

// The menu button, then the titles and their right borders; a border
// reaches 4 pixels each side.
int32_t CTable::nHeaderHitTest(int32_t pointX, int32_t pointY, int32_t* column) const noexcept {
  *column = -1;
  if (bMenuButtonShown() && MenuButtonRect().Contains({pointX, pointY})) return kHitMenuButton;
  const ui::Rect header = Oriented(headerRect);
  const int32_t x = horizontal ? pointY : pointX, y = horizontal ? pointX : pointY;
  if (x < header.left || x >= header.right || y < header.top || y >= header.bottom) return kHitNothing;
  int32_t start = header.left - nHorizontalOffset();
  const int32_t fixed = nFixedAreaWidth();
  for (int32_t number : displayOrder) {
    const CTableColumn* own = pGetColumn(number);
    if (!own || !own->visible) continue;
    const int32_t right = start + nTitleGroupWidth(number);
    if (right > std::max(start, fixed) && std::abs(x - right) < kBorderReach) {
      *column = number;
      return kHitBorder;
    }
    if (x >= std::max(start, fixed) && x < right) {
      *column = number;
      return kHitTitle;
    }
    start = std::max(right, start);
  }
  return kHitNothing;
}

// A column's right edge in the rows, in the row under the point (the
// columns' own widths below the last row); the edge of a column scrolled
// under the fixed area is no border, nor is the docked totals band.
int32_t CTable::nRowAreaBorderAt(int32_t pointX, int32_t pointY) noexcept {
  const int32_t x = horizontal ? pointY : pointX, y = horizontal ? pointX : pointY;
  const int32_t along = horizontal ? nTableWidth() : nTableHeight();
  if (!bResizesColumnsInRows() || y < 0 || y >= along || bInDockedTotals(pointX, pointY)) return -1;
  const int32_t under = nRowAtPoint(pointX, pointY), row = under >= 0 ? under : kPlainWidths;
  const int32_t fixed = nFixedAreaWidth();
  int32_t start = fixed - nHorizontalOffset();
  for (int32_t number : displayOrder) {
    const CTableColumn* own = pGetColumn(number);
    if (!own || !own->visible) continue;
    const int32_t right = start + nColumnWidthInRow(number, row);
    if (right > fixed && std::abs(x - right) < kBorderReach) return number;
    start = right;
  }
  return -1;
}

bool CTable::bInDockedTotals(int32_t pointX, int32_t pointY) noexcept {
  return bandSeparate && bHasShownColumnCalculation() && TotalsRect().Contains({pointX, pointY});
}

int32_t CTable::nHitTest(int32_t pointX, int32_t pointY, int32_t* column) noexcept {
  const int32_t zone = nHeaderHitTest(pointX, pointY, column);
  if (zone != kHitNothing) return zone;
  if ((*column = nRowAreaBorderAt(pointX, pointY)) >= 0) return kHitBorder;
  if (!bInDockedTotals(pointX, pointY)) return kHitNothing;
  *column = nColumnAtX(pointX, kPlainWidths);
  return kHitFooter;
}

// A totals row of automatic height is as compact as its text allows; a
// row the list hides takes no room.
int32_t CTable::nRowHeightOf(int32_t row) noexcept {
  if (STableCalculationRow* calculated = pCalculationRow(row))
    return calculated->height == -1 ? nCompactRowHeight() : calculated->height;
  if (row < 0) return nGetDefaultRowHeight();
  if (bRowHidden(row)) return 0;
  return bOwnRowHeights() ? nGetRowHeight(row) : nGetDefaultRowHeight();
}

void CTable::UpdateHeaderRect() noexcept { headerRect = Oriented({nFixedAreaWidth(), 0, nAcross(), headerHeight}); }
