// Sorting a table's rows on its columns: the cell comparison, the sort on
// several columns in order with their directions, the sort click of a
// column title that inverts the direction on the same column (a browsing
// table sorts through its browse key), and Ctrl that adds a column to a
// sort on several columns. A title click's sort is kept.
#include <algorithm>

#include "common/text/TextCompare.h"
#include "controls/lists/combo/ComboBox.h"
#include "controls/objectmodel/containers/SortByIndex.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"
#include "controls/tables/text/CellTextRules.h"
#include "platform/ui/Input.h"
#include "platform/ui/Queue.h"

namespace ui = platform::ui;

namespace {

constexpr uint32_t kCellTextOrder = 0x10000003;

struct SSortRun {
  CTable* table;
  const std::vector<CTable::SSortKey>* keys;
  bool byText;
};

int32_t CompareForSort(void* object, int32_t a, int32_t b) {
  const auto* run = static_cast<SSortRun*>(object);
  for (const CTable::SSortKey& key : *run->keys) {
    const int32_t compared = run->byText ? run->table->nCompareRowsByText(a, b, key.column)
                                         : run->table->nCompareRowsByValue(a, b, key.column);
    if (compared) return key.ascending ? compared : -compared;
  }
  return 0;
}

void SwapForSort(void* object, int32_t a, int32_t b) {
  static_cast<SSortRun*>(object)->table->SwapRowsForSort(a, b);
}

}  // namespace

bool CTable::bHoldsNumbers(int32_t column) noexcept {
  const CTableColumn* own = pGetColumn(column);
  const auto* edit = own ? dynamic_cast<const CEdit*>(own->pCell()) : nullptr;
  return edit && (edit->nInputKind == CEdit::kNumeric || edit->nInputKind == CEdit::kCurrency);
}

int32_t CTable::nCompareNumberCells(const std::u16string& a, const std::u16string& b, int32_t column) noexcept {
  if (!bHoldsNumbers(column)) return 2;
  double x = 0, y = 0;
  const bool aIsNumber = tabletext::bReadNumber(a, &x), bIsNumber = tabletext::bReadNumber(b, &y);
  // Numbers come before other texts, so mixed columns still sort in one total order.
  if (aIsNumber != bIsNumber) return aIsNumber ? -1 : 1;
  if (!aIsNumber) return 2;
  return (x > y) - (x < y);
}

int32_t CTable::nCompareCells(const std::u16string& a, const std::u16string& b, int32_t column) noexcept {
  if (const int32_t numbers = nCompareNumberCells(a, b, column); numbers != 2) return numbers;
  const int32_t compared = alwaysInput ? a.compare(b) : nCompareText(a.c_str(), b.c_str(), kCellTextOrder);
  return (compared > 0) - (compared < 0);
}

int32_t CTable::nCompareRowsByValue(int32_t rowA, int32_t rowB, int32_t column) noexcept {
  return nCompareCells(CellText(column, rowA), CellText(column, rowB), column);
}

int32_t CTable::nCompareRowsByText(int32_t rowA, int32_t rowB, int32_t column) noexcept {
  CTableColumn* own = pGetColumn(column);
  if (!own) return 0;
  const std::u16string a = own->DisplayText(CellValueOf(column, rowA)), b = own->DisplayText(CellValueOf(column, rowB));
  const int32_t compared = alwaysInput ? a.compare(b) : nCompareText(a.c_str(), b.c_str(), kCellTextOrder);
  return (compared > 0) - (compared < 0);
}

CTypedValue CTable::CellValueOf(int32_t column, int32_t row) noexcept {
  CTypedValue value;
  GetCellValue(column, row, &value);
  return value;
}

// A combo column showing other texts than the values it stores, and not
// bound to an item, sorts alone on what it shows.
bool CTable::bSortsOnDisplayedText(int32_t column) noexcept {
  const CTableColumn* own = pGetColumn(column);
  const auto* combo = own ? dynamic_cast<const CComboBox*>(own->pCell()) : nullptr;
  const CListBox* list = combo ? combo->pListPart() : nullptr;
  return list && own->boundItem.empty() && !list->storedItem.empty() && list->storedItem != list->displayedItem;
}

void CTable::SortRows(const std::vector<SSortKey>& keys, uint32_t flags) noexcept {
  if (fillMode == kFillBrowse || keys.empty()) return;
  // Rows still coming from the source are all read first, and the rows
  // waiting for their display event get it.
  LoadRowsUpTo(0);
  if (!bRunPendingDisplayEvents()) return;
  // Rows that part do not stay merged with their old neighbours.
  for (int32_t row = 1; mergedCells && row < nGetRowCount(); ++row) SplitMergesAbove(row);
  SSortRun run{this, &keys, keys.size() == 1 && bSortsOnDisplayedText(keys[0].column)};
  SortByIndex(&run, nGetRowCount(), CompareForSort, SwapForSort);
  if (flags & kSortKeepsKeys) multiSort = keys.size() > 1 ? keys : std::vector<SSortKey>{};
  sortColumn = keys[0].column;
  sortDirection = keys[0].ascending ? 1 : 0;
  if (flags & kSortSaves) SaveSort(keys);
  else ForgetSavedSort(0);
  OnRowsChanged(kRowsSorted, 0);
  PlaceEditors(true);
  if (hWnd()) Invalidate(nullptr, 0);
}

void CTable::RunColumnSort(int32_t column, int32_t direction) noexcept {
  if (!pGetColumn(column)) return;
  if (fillMode == kFillBrowse) return SortBrowsedRows(column, direction);
  multiSort.clear();
  std::vector<SSortKey> keys{{column, direction != 0}};
  if (pGetColumn(lastSortColumn) && lastSortColumn != column) keys.push_back({lastSortColumn, lastSortDirection != 0});
  SortRows(keys, kSortSaves);
}

// The record selected before the sort stays selected on its new row, the
// rows shown from the same first row; without one the first row is.
void CTable::SortBrowsedRows(int32_t column, int32_t direction) noexcept {
  IListSource* source = pDataFileSource();
  const int32_t selected = nSelectedRow(), firstVisible = nFirstVisibleRow();
  int32_t noted = listsource::kNoPosition;
  if (source && selected >= 0 && bPositionOnRowRecord(source, selected))
    noted = source->nSavePosition(linkedFile.c_str(), ColumnItem(column).c_str());
  SortByColumn(column, direction, 0);
  if (!bHasLiveWindow()) {
    if (noted != listsource::kNoPosition) source->FreePosition(noted);
    return;
  }
  int64_t row = -1;
  bool found = false;
  if (noted != listsource::kNoPosition) {
    if (source->bRestorePosition(noted, listsource::kRestoreKeep)) row = Content().nCurrentRowNumber(0, &found);
    source->FreePosition(noted);
    if (row >= 0 && !found) return;
  }
  if (row >= 0) {
    row += extraFirstRow ? 1 : 0;
    if (row >= nGetRowCount()) LoadRowsUpTo(int32_t(std::min<int64_t>(row, INT32_MAX)));
    if (row < nGetRowCount()) {
      nSetFirstVisibleRow(firstVisible);
      SetCurrentAndSelect(int32_t(row));
      return;
    }
  }
  // The refill may have selected the first row already, with its event.
  if (bIsEmpty() || (nSelectedRow() == 0 && nCaretRow() == 0)) return;
  SetCurrentAndSelect(0);
  bRunSelectionEvent();
}

void CTable::AddToMultiSort(int32_t column) noexcept {
  if (multiSort.empty() && pGetColumn(lastSortColumn)) multiSort.push_back({lastSortColumn, lastSortDirection != 0});
  const auto held = std::find_if(multiSort.begin(), multiSort.end(),
                                 [column](const SSortKey& key) { return key.column == column; });
  if (held == multiSort.end()) {
    multiSort.push_back({column, true});
  } else {
    held->ascending = !held->ascending;
    multiSort.erase(held + 1, multiSort.end());
  }
  lastSortColumn = column;
  lastSortDirection = multiSort.back().column == column ? multiSort.back().ascending : 1;
  const std::vector<SSortKey> keys = multiSort;
  SortRows(keys, kSortKeepsKeys | kSortSaves);
}

void CTable::OnHeaderSortClick(int32_t column) noexcept {
  CTableColumn* own = pGetColumn(column);
  if (!own) return;
  const int32_t direction = column == lastSortColumn ? !lastSortDirection : (sortColumn == column ? !sortDirection : 1);
  if (editing) {
    if (!bLeaveCurrentCell(-1, -1, true)) return;
    EndEdit();
  }
  CField* cell = own->pCell();
  const bool accepted = !cell || bRunSortRequestEvent(column, direction != 0);
  if (!bHasLiveWindow()) return;
  if (accepted && ui::KeyState(ui::VK_CONTROL) < 0 && fillMode != kFillBrowse) {
    AddToMultiSort(column);
  } else if (accepted) {
    multiSort.clear();
    ui::SendMessage(hWnd(), kMsgSortColumn, uint32_t(column + 1), direction);
  }
  lastSortColumn = column;
  lastSortDirection = direction;
}
