// Layout, vertical scrolling and keyboard navigation of the list box.
#include <algorithm>

#include "common/charsets/NumberText.h"
#include "controls/lists/listbox/ListBox.h"
#include "controls/objectmodel/fields/ControlTypes.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Text.h"
#include "platform/ui/Input.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;
namespace gdi = platform::gdi;

// Layout.

void CListBox::SetRowHeight(int32_t height) noexcept {
  // At least 1, because the layout divides by rowHeight_.
  rowHeight_ = std::max(height, 1);
  totalHeightValid_ = false;
  nRecomputeVisibleRows();
}

namespace {

constexpr int32_t kBaseDpi = 96;

// The height of a line of the window's font (0 without a window).
int32_t nLineHeightOf(ui::Hwnd window) {
  // A null window gives a null device context, which ends in the 0 that nCompactRowHeight takes as
  // not measured.
  const ui::Hdc dc = window ? ui::ClientDc(window) : ui::Hdc{};
  if (!dc) return 0;
  gdi::TextMetric metrics{};
  const bool measured = gdi::TextMetrics(dc, &metrics);
  ui::ReleaseDc(window, dc);
  return measured ? metrics.height : 0;
}

}  // namespace

// Falls back to 96 when the desktop gives no device context or a resolution that is not positive,
// so callers can scale by the result.
int32_t CListBox::nScreenDpi() noexcept {
  const ui::Hwnd desktop = ui::DesktopWindow();
  const ui::Hdc dc = ui::ClientDc(desktop);
  if (!dc) return kBaseDpi;
  const int32_t dpi = gdi::DeviceCaps(dc, gdi::LOGPIXELSY);
  ui::ReleaseDc(desktop, dc);
  return dpi > 0 ? dpi : kBaseDpi;
}

void CListBox::SetAppearanceRowHeight(int32_t height96) noexcept {
  // The height at 96 dpi is kept beside the scaled one: 20 at 144 dpi gives rows of 30 pixels.
  rowHeight96_ = std::max(height96, 1);
  SetRowHeight(nMulDiv(rowHeight96_, nScreenDpi(), kBaseDpi));
}

// A combo in a table shows its rows as high as the table's, or as one line
// of the table's font and 2 pixels when they are higher than two lines; a
// combo column of a horizontal table, as high as its column's row.
int32_t CListBox::nGetDefaultRowHeight() const noexcept {
  const uint32_t owner = owningCombo ? owningCombo->nGetControlType() : 0;
  const bool combo = owner == control_types::kCombo || owner == control_types::kTableCombo;
  CField* container = combo ? owningCombo->pContainerField : nullptr;
  const uint32_t kind = container ? container->nGetControlType() : 0;
  const auto* table = kind == control_types::kTable || kind == control_types::kHierarchicalTable
                          ? dynamic_cast<const CListBox*>(container)
                          : nullptr;
  // Lists that do not belong to a combo inside a table keep their own row height.
  if (!table) return rowHeight_;
  // A negative column height means the table has none to give, and the compact height is used.
  if (const int32_t column = table->bIsHorizontal() ? table->nColumnRowHeight(owningCombo) : -1; column >= 0)
    return column;
  return table->nCompactRowHeight();
}

int32_t CListBox::nCompactRowHeight() const noexcept {
  const int32_t line = nLineHeightOf(hWnd());
  // With rows of 40, a line of 15 gives 17; a line of 20 is exactly half, so the rows stay 40.
  // Called on the table, this measures the table's font, not the combo's.
  return line > 0 && 2 * line < rowHeight_ ? line + 2 : rowHeight_;
}

// After the row height changed: the layout and the scroll bars anew.
void CListBox::ResetDisplay() noexcept {
  // Pressed and hot rows are forgotten, since another row may now lie under the pointer. The
  // visible rows are counted before the scroll bars are updated.
  pressed_ = false;
  pressedRow_ = -1;
  hotRow_ = -1;
  totalHeightValid_ = false;
  nRecomputeVisibleRows();
  UpdateVerticalScroll();
  UpdateScrollBars();
}

// Hidden rows.

int32_t CListBox::nStepShownRows(int32_t row, int32_t steps) noexcept {
  // Moves by a number of shown rows and stops at either end of the list. With row 2 hidden, two
  // steps from row 1 reach row 4. If the rows at an end are hidden, the result can itself be a
  // hidden row, so callers that need a shown one must check. An empty list gives 0.
  const int32_t last = std::max(nGetRowCount() - 1, 0);
  if (!bHidesRows()) return int32_t(std::clamp<int64_t>(int64_t(row) + steps, 0, last));
  int32_t at = std::clamp(row, 0, last);
  while (steps > 0 && at < last)
    if (!bRowHidden(++at)) --steps;
  while (steps < 0 && at > 0)
    if (!bRowHidden(--at)) ++steps;
  return at;
}

// Counts from the lower row, included, to the higher one, excluded, and is negative when going up.
// With row 3 hidden, from 1 to 5 is 3 and from 5 to 1 is -3.
int32_t CListBox::nShownRowsBetween(int32_t from, int32_t to) noexcept {
  if (!bHidesRows()) return to - from;
  const int32_t sign = to < from ? -1 : 1;
  int32_t shown = 0;
  for (int32_t row = std::min(from, to); row < std::max(from, to); ++row) shown += bRowHidden(row) ? 0 : 1;
  return sign * shown;
}

int32_t CListBox::nShownRowAtOrBefore(int32_t row) noexcept {
  while (row > 0 && bRowHidden(row)) --row;
  // Row 0 is returned even when it is hidden, and a negative row becomes 0.
  return std::max(row, 0);
}

namespace {

// The first visible row from which a page of rows reaches the last one;
// a hidden row gives way to the shown row before it.
int32_t nClampFirstRow(CListBox& list, int32_t row, int32_t pageRows) {
  const int32_t count = list.nGetRowCount();
  if (list.bIsMultiColumn()) {
    // A page starts a column, and the last one ends on the last row's column.
    const int64_t perColumn = list.nPageRows();
    // With 23 rows, 5 to a column and 2 columns shown, there are 5 columns, so the last page
    // starts at row 15. Asking for row 13 rounds down to 10, the start of its column.
    const int64_t last = std::max<int64_t>(list.nColumnsOfRows() - list.columnsPerLine, 0) * perColumn;
    const int64_t first = std::clamp<int64_t>(row, 0, last);
    return int32_t(first - first % perColumn);
  }
  if (!list.bHidesRows()) {
    row = std::clamp(row, 0, std::max(list.nFirstRowForLastRow(count - 1, pageRows), 0));
    // Rounding down keeps the first row at the start of a block.
    return row - row % list.nRowBlockSize();
  }
  const int32_t lastShown = list.nShownRowAtOrBefore(count - 1);
  row = std::clamp(row, 0, std::max(list.nFirstRowForLastRow(lastShown, pageRows), 0));
  return list.nShownRowAtOrBefore(row);
}

}  // namespace

// Gives the first row of a page that ends on the given row; the result can be negative, so
// nClampFirstRow limits it to 0. Row 9 with a page of 5 gives row 5.
int32_t CListBox::nFirstRowForLastRow(int32_t row, int32_t pageRows) noexcept {
  const int32_t block = nRowBlockSize();
  // The block that holds the row ends the page: row 10 in blocks of 4 with a page of 8 gives row
  // 4, showing rows 4 to 11. A page smaller than a block counts as one block.
  if (block > 1) return row - row % block + block - std::max(pageRows, block);
  if (bOwnRowHeights()) return nWalkFirstRowForLastRow(row, nScrolledAreaHeight());
  return nStepShownRows(row, 1 - std::max(pageRows, 1));
}

// Returns the rows that the length touches, a cut one included, and puts the whole ones in
// `whole`. A length of 95 with rows of 20 touches 5 and holds 4 whole. `first` matters only when
// rows have their own heights.
int32_t CListBox::nRowsInLength(int32_t first, int32_t length, int32_t* whole) noexcept {
  if (bOwnRowHeights()) return nWalkRowsInLength(first, length, whole);
  *whole = nWholeRowsIn(length);
  return (std::max(length, 0) + rowHeight_ - 1) / rowHeight_;
}

// Brings firstVisible_, pageRows_, visibleRows_ and partialLastRow_ back in line with each other;
// call it after a change to the row count, the heights or the band. The lambda sets pageRows_ as a
// side effect and must run first, because the clamp reads it.
int32_t CListBox::nRecomputeVisibleRows() noexcept {
  const auto rowsShown = [this] {
    return nRowsInLength(firstVisible_, nRowsAreaHeight() + topPixelOffset_, &pageRows_);
  };
  int32_t shown = rowsShown();
  const int32_t count = nGetRowCount();
  // Noted before the clamp, which can move the first row to or from 0 and so show or hide the
  // band; the area is then measured again.
  const bool banded = bHistoryBandShown();
  firstVisible_ = nClampFirstRow(*this, firstVisible_, pageRows_);
  // The history band shows only at the top of the list.
  if (banded != bHistoryBandShown()) shown = rowsShown();
  if (bIsMultiColumn()) {
    // Every column of the page shows whole rows only.
    visibleRows_ = std::clamp(count - firstVisible_, 0, nColumnPageRows());
    partialLastRow_ = false;
    return visibleRows_;
  }
  // With row 3 hidden, first row 2 and 4 rows shown, the last is row 6, so visibleRows_ becomes 5:
  // it counts row indexes, hidden ones included.
  if (bHidesRows() && count > 0 && shown > 0) {
    // The displayed rows span the row indexes of `shown` shown rows.
    visibleRows_ = nStepShownRows(firstVisible_, shown - 1) - firstVisible_ + 1;
    partialLastRow_ = nShownRowsBetween(firstVisible_, firstVisible_ + visibleRows_) > pageRows_;
    return visibleRows_;
  }
  visibleRows_ = std::max(std::min(shown, count - firstVisible_), 0);
  partialLastRow_ = visibleRows_ > pageRows_;
  return visibleRows_;
}

// A row that lacks a single pixel counts as whole.
int32_t CListBox::nWholeRowsIn(int32_t height) const noexcept {
  height = std::max(height, 0);
  // With rows of 20, 59 pixels hold 3 whole rows and 58 hold 2. Rows of one pixel are excluded,
  // since their remainder of 0 would match each time and add a row too many.
  return height / rowHeight_ + (rowHeight_ > 1 && height % rowHeight_ == rowHeight_ - 1 ? 1 : 0);
}

// Gives the last row that is whole when the page starts at `first`, which need not be the current
// first row. A page counts as at least one row, and an empty list gives -1.
int32_t CListBox::nLastVisibleFrom(int32_t first) noexcept {
  const int32_t count = nGetRowCount();
  if (bIsMultiColumn()) return std::max(std::min<int64_t>(int64_t(first) + nColumnPageRows(), count) - 1, int64_t(-1));
  // Rows of their own heights make the page of each first row.
  int32_t page = pageRows_;
  if (bOwnRowHeights()) nWalkRowsInLength(first, nScrolledAreaHeight(), &page);
  if (bHidesRows() && count > 0) return nStepShownRows(first, std::max(page, 1) - 1);
  return std::max(std::min(first + std::max(page, 1) - 1, count - 1), -1);
}

// Returns 1 only when the clamped row differs from the current first one. It does not invalidate
// the window itself; nSetFirstVisibleRow adds that.
int32_t CListBox::nMoveFirstVisibleRow(int32_t row) noexcept {
  row = nClampFirstRow(*this, row, pageRows_);
  if (row == firstVisible_) return 0;
  firstVisible_ = row;
  nRecomputeVisibleRows();
  if (bBrowsing()) SyncCache();
  SetVerticalScrollPos();
  return 1;
}

int32_t CListBox::nSetFirstVisibleRow(int32_t row) noexcept {
  if (!nMoveFirstVisibleRow(row)) return 0;
  if (hWnd()) ui::InvalidateRect(hWnd(), nullptr, false);
  return 1;
}

bool CListBox::bIsRowFullyVisible(int32_t row) noexcept {
  const int32_t page = bIsMultiColumn() ? nColumnPageRows() : pageRows_;
  return row >= firstVisible_ && row <= nGetLastVisibleRow() && row - firstVisible_ < page;
}

int32_t CListBox::nColumnPageRows() const noexcept {
  // Multiplied in 64 bits and capped, so a large columnsPerLine cannot overflow.
  return int32_t(std::min<int64_t>(int64_t(nPageRows()) * std::max(columnsPerLine, 1), INT32_MAX));
}

int32_t CListBox::nColumnsOfRows() noexcept {
  const int64_t perColumn = nPageRows();
  // Rounds up, so a partly filled last column counts: 23 rows at 5 to a column make 5.
  return int32_t((int64_t(nGetRowCount()) + perColumn - 1) / perColumn);
}

// Returns true only if the view moved. The sum is kept from going below 0 here, and the clamp in
// nMoveFirstVisibleRow holds it back at the end of the list.
bool CListBox::bScrollBy(int32_t rows) noexcept {
  if (bHidesRows()) return nSetFirstVisibleRow(nStepShownRows(firstVisible_, rows));
  return nSetFirstVisibleRow(int32_t(std::clamp<int64_t>(int64_t(firstVisible_) + rows, 0, INT32_MAX)));
}

// Scrolls no further than needed and leaves a row already on the page alone. In columns of 5 with
// 3 shown, row 17 asks for first row 7, which is rounded to 5, so its column 15 to 19 comes last.
void CListBox::EnsureRowVisible(int32_t row) noexcept {
  if (row < 0) return;
  if (row < firstVisible_) {
    // The row comes in whole at the top.
    ResetPixelOffsets();
    nSetFirstVisibleRow(row);
  } else if (row > nLastVisibleFrom(firstVisible_) && bIsMultiColumn()) {
    // The row's column becomes the last one shown.
    nSetFirstVisibleRow(int32_t(std::max<int64_t>(int64_t(row) - nColumnPageRows() + nPageRows(), 0)));
  } else if (row > nLastVisibleFrom(firstVisible_)) {
    // Row 12 with a page of 5 rows makes row 8 the first.
    nSetFirstVisibleRow(nFirstRowForLastRow(row, pageRows_));
  }
}

// Gives -1 for a point on no row. There is no test against the field's height; visibleRows_ limits
// how far down a point can hit.
int32_t CListBox::nRowFromPoint(int32_t x, int32_t y) noexcept {
  if (x < 0 || y < 0 || x >= nFieldWidth()) return -1;
  if (bIsMultiColumn()) return nColumnRowFromPoint(x, y);
  // The history band lies above the scrolling rows.
  const int32_t band = nHistoryBandHeight();
  if (y < band) return nHistoryBandRowAt(x, y);
  y -= band;
  if (bOwnRowHeights()) return nWalkRowFromPoint(y + topPixelOffset_);
  const int32_t line = (y + topPixelOffset_) / rowHeight_;
  if (bHidesRows()) {
    // The step stops at the end of the list, so the distance is counted again to tell a point
    // below the last shown row from a hit.
    const int32_t row = nStepShownRows(firstVisible_, line);
    const bool reached = nShownRowsBetween(firstVisible_, row) == line && !bRowHidden(row);
    return reached && row < nGetRowCount() && row < firstVisible_ + visibleRows_ ? row : -1;
  }
  const int64_t row = int64_t(firstVisible_) + line;
  return row < nGetRowCount() && line < visibleRows_ ? int32_t(row) : -1;
}

// Rows flow down a column of a page's rows, then into the next column.
int32_t CListBox::nColumnRowFromPoint(int32_t x, int32_t y) noexcept {
  const int32_t width = nColumnWidth(), perColumn = nPageRows();
  // A width of 0 gives a column past the last one, which the next test turns into -1.
  const int32_t column = width > 0 ? x / width : columnsPerLine, line = y / rowHeight_;
  if (column >= columnsPerLine || line >= perColumn) return -1;
  const int64_t index = int64_t(column) * perColumn + line;
  return index < visibleRows_ ? int32_t(firstVisible_ + index) : -1;
}

// The reverse of nColumnRowFromPoint: index 7 in those columns starts at left 100, top 40. Rows
// before the first visible one get an empty rectangle.
ui::Rect CListBox::GetColumnRowRect(int32_t row) noexcept {
  if (row < firstVisible_) return {};
  const int32_t width = nColumnWidth(), perColumn = nPageRows();
  const int64_t index = int64_t(row) - firstVisible_;
  // Capped at half the range so that adding the width cannot overflow.
  const int32_t left = int32_t(std::min<int64_t>(index / perColumn * width, INT32_MAX / 2));
  const int32_t top = int32_t(index % perColumn) * rowHeight_;
  return {left, top, left + width, top + rowHeight_};
}

// The rectangle may lie outside the field: rows above the first visible one get a smaller, often
// negative top. With first row 10, rows of 20, an offset of 5 and no band, row 12 starts at 35. A
// hidden row has no height in a list of uniform rows.
ui::Rect CListBox::GetRowRect(int32_t row) noexcept {
  if (bIsMultiColumn()) return GetColumnRowRect(row);
  const bool hiding = bHidesRows(), own = bOwnRowHeights();
  const int64_t lines = hiding ? nShownRowsBetween(firstVisible_, row) : int64_t(row) - firstVisible_;
  const int64_t above = own ? nPixelsBetween(firstVisible_, row) : lines * rowHeight_;
  const int64_t offset = above - topPixelOffset_ + nHistoryBandHeight();
  const int32_t top = int32_t(std::clamp<int64_t>(offset, INT32_MIN / 2, INT32_MAX / 2));
  const int32_t height = own ? nRowExtent(row) : hiding && bRowHidden(row) ? 0 : rowHeight_;
  return {0, top, nFieldWidth(), int32_t(std::min<int64_t>(int64_t(top) + height, INT32_MAX))};
}

// Selection.

bool CListBox::bIsRowLocked(int32_t row) noexcept {
  return nOwnFlags(row) & kRowLocked;
}

// Replaces the whole flag word, so callers start from nOwnFlags to keep the other bits. It
// repaints the row without a new layout; hiding a row goes through SetRowHidden, which does both.
void CListBox::SetRowFlags(int32_t row, uint32_t flags) noexcept {
  if (bBrowsing() || row < 0 || row >= int32_t(rows_.size())) return;
  rows_[size_t(row)]->flags = int32_t(flags);
  InvalidateRow(row);
}

int32_t CListBox::nRowState(int32_t row) const noexcept {
  const uint32_t flags = nOwnFlags(row);
  // Greyed wins when both flags are set.
  if (flags & kGreyedRow) return kGreyedRowState;
  return flags & kSecondRowFlag ? kSecondRowState : 0;
}

void CListBox::SetRowState(int32_t row, int32_t state) noexcept {
  // Both state bits are cleared first, so the states exclude each other and an unknown state value
  // leaves neither set. The locked and hidden bits are kept.
  uint32_t flags = nOwnFlags(row) & ~(kGreyedRow | kSecondRowFlag);
  if (state == kGreyedRowState) flags |= kGreyedRow;
  if (state == kSecondRowState) flags |= kSecondRowFlag;
  SetRowFlags(row, flags);
}

// Navigation.

void CListBox::SetCurrentRow(int32_t row) noexcept {
  // Neither scrolls nor selects; callers do that. The old and the new row are both repainted, and
  // a browsing list also moves its data source to the record.
  if (row == currentRow_) return;
  InvalidateRow(currentRow_);
  currentRow_ = row;
  InvalidateRow(row);
  if (bBrowsing()) SetCurrentRecord(row, 0);
}

void CListBox::SetCurrentRecord(int32_t row, uint32_t) noexcept {
  if (!content_.bBound()) return;
  // The extra first row has no record.
  content_.bMakeCurrent(row < 0 ? -1 : nContentRow(row));
}

void CListBox::ScrollLineAndSelect(bool towardsStart, bool noSelect) noexcept {
  if (towardsStart) LineUp();
  else LineDown();
  if (noSelect) return;
  // The edge is read after the scroll, so it is the row that has just come in. Scrolling down in
  // an empty list gives -1, and nothing is selected.
  const int32_t edge = towardsStart ? firstVisible_ : std::min(nGetLastVisibleRow(), nGetRowCount() - 1);
  if (edge < 0) return;
  if (bMultipleSelection() && !selection_.empty()) {
    // Copied before the marks are cleared, so the range still starts from the old first entry.
    const int32_t anchor = selection_.front();
    ClearSelectionMarks();
    SelectRange(anchor, edge);
  } else if (!bIsRowLocked(edge)) {
    nSelectRow(edge);
  }
  // A locked edge row still becomes the current one, though a single selection passes it over.
  SetCurrentRow(edge);
}

// The search starts after `row`, so -1 finds the first row that can be chosen. It returns -1 when
// there is none.
int32_t CListBox::nNextRow(int32_t row) noexcept {
  const int32_t count = nGetRowCount();
  for (int32_t next = row + 1; next < count; ++next)
    if (!bIsRowLocked(next) && !bRowHidden(next)) return next;
  return -1;
}

int32_t CListBox::nPreviousRow(int32_t row) noexcept {
  // Passing the row count starts at the last row; larger values are cut to it.
  for (int32_t previous = std::min(row, nGetRowCount()) - 1; previous >= 0; --previous)
    if (!bIsRowLocked(previous) && !bRowHidden(previous)) return previous;
  return -1;
}

// The keyboard moves the selection with the current row in a single-selection list.
void CListBox::MoveToRowByKey(int32_t row) noexcept {
  // The searches return -1 when they find nothing, and callers pass that straight on: the key then
  // does nothing.
  if (row < 0) return;
  EnsureRowVisible(row);
  if (!bMultipleSelection()) {
    bApplySelectionAction(row, 0);
    return;
  }
  // The current row is set first because SelectCurrentByKey reads it.
  SetCurrentRow(row);
  SelectCurrentByKey();
}

void CListBox::MoveNext() noexcept {
  if (nGetRowCount() == 0) return;
  if (currentRow_ < 0) return MoveFirst();
  // The last row goes nowhere, but comes into view.
  if (bIsLastRow(currentRow_)) return EnsureRowVisible(currentRow_);
  MoveToRowByKey(nNextRow(currentRow_));
}

void CListBox::MovePrevious() noexcept {
  if (nGetRowCount() == 0) return;
  if (currentRow_ < 0) return MoveLast();
  MoveToRowByKey(nPreviousRow(currentRow_));
}

void CListBox::MovePageDown() noexcept {
  if (nGetRowCount() == 0) return;
  // Searching from one before the last whole row tests that row first. With rows 0 to 9 on the
  // page and row 3 current, the first press goes to 9; the next finds the current row already
  // there, scrolls a page and takes the new last row.
  int32_t target = nNextRow(nLastVisibleFrom(firstVisible_) - 1);
  if (target >= 0 && currentRow_ >= target) {
    bScrollBy(nPageMoveRows());
    target = nNextRow(nLastVisibleFrom(firstVisible_) - 1);
  }
  MoveToRowByKey(target);
}

void CListBox::MovePageUp() noexcept {
  if (nGetRowCount() == 0) return;
  int32_t target = nPreviousRow(firstVisible_ + 1);
  // If no row can be chosen at or above the top of the page, the search turns downwards.
  if (target < 0) target = nNextRow(firstVisible_);
  if (target >= 0 && target >= currentRow_ && currentRow_ >= 0) {
    bScrollBy(-nPageBackRows());
    target = nPreviousRow(firstVisible_ + 1);
    if (target < 0) target = nNextRow(firstVisible_);
  }
  MoveToRowByKey(target);
}

void CListBox::MoveFirst() noexcept {
  if (nGetRowCount() == 0) return;
  // Scrolls to the very top first, so locked rows ahead of the first selectable one come into view
  // too; EnsureRowVisible alone would stop at the selectable row.
  nSetFirstVisibleRow(0);
  MoveToRowByKey(nNextRow(-1));
}

void CListBox::MoveLast() noexcept {
  const int32_t count = nGetRowCount();
  if (count == 0) return;
  MoveToRowByKey(nPreviousRow(count));
}

// Works out a row without moving or selecting anything. An unknown constant returns the row
// unchanged. Unlike the key moves, it does not pass over locked or hidden rows.
int32_t CListBox::nNavigate(int32_t row, const std::u16string& constant) noexcept {
  const int32_t count = nGetRowCount();
  const int32_t page = std::max(pageRows_, 1);
  if (constant == u"tdSuivant") return row + 1 < count ? row + 1 : row;
  if (constant == u"tdPrecedent") return row - 1 >= 0 ? row - 1 : row;
  if (constant == u"tdPremier") return 0;
  if (constant == u"tdDernier") return count - 1;
  if (constant == u"tdPageSuivante") {
    if (count <= page) return count - 1;
    const int32_t t = row + page;
    if (t >= count) return count - 1;
    // From row 4 with a page of 5, t is 9 and the result is 8, provided row 8 is whole on a page
    // starting at row 4; otherwise it is 7.
    return t - 1 <= nLastVisibleFrom(row) ? t - 1 : t - 2;
  }
  if (constant == u"tdPagePrecedente") {
    // A row on the first page goes to 0: with a page of 5, rows 0 to 3 do.
    if (row < page - 1) return 0;
    const int32_t t = row - page + 1;
    // From row 9 with a page of 5, t is 5, kept if row 9 is still whole on a page starting there;
    // otherwise the page starts one row later, at 6.
    return row <= nLastVisibleFrom(t) ? t : t + 1;
  }
  return row;
}

