// The sort a table keeps: saved by a sort that asks for it, applied again
// by the language's sort of every column, forgotten by an unsorted sort;
// the snapshot of the sort held while the rows are read again; its text
// form; the browse key sort of a table that browses a data file;
// and the search of a value in a column.
#include <new>

#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"

namespace {

constexpr int32_t kMostSortColumns = 16;

void AppendKeyName(std::u16string* text, const CTable& table, const CTable::SSortKey& key) {
  const CTableColumn* column = table.pGetColumn(key.column);
  if (!column) return;
  if (!text->empty()) *text += u'\t';
  if (!key.ascending) *text += u'-';
  *text += column->Name();
}

}  // namespace

void CTable::SaveSort(const std::vector<SSortKey>& keys) noexcept {
  try {
    savedSort.keys = keys;
    savedSort.present = !keys.empty();
  } catch (...) {
    ForgetSavedSort(0);
  }
}

CTable::SSortSnapshot* CTable::pTakeSortSnapshot() noexcept {
  if (!pGetColumn(sortColumn) || nGetRowCount() == 0) return nullptr;
  auto* snapshot = new (std::nothrow) SSortSnapshot;
  if (!snapshot) return nullptr;
  try {
    snapshot->keys = savedSort.present ? savedSort.keys : std::vector<SSortKey>(1);
  } catch (...) {
    delete snapshot;
    return nullptr;
  }
  snapshot->keys[0] = {sortColumn, sortDirection != 0};
  return snapshot;
}

void CTable::ApplyAndFreeSortSnapshot(SSortSnapshot* snapshot) noexcept {
  if (!snapshot) return;
  SortRows(snapshot->keys, kSortSaves);
  delete snapshot;
}

void CTable::ForgetSavedSort(uint32_t flags) noexcept {
  savedSort.present = false;
  savedSort.keys.clear();
  if (flags & kForgetSortColumn) sortColumn = -1;
}

void CTable::SortByColumn(int32_t column, int32_t direction, uint32_t flags) noexcept {
  const std::u16string item = ColumnItem(column);
  if (item.empty()) return;
  SetBrowseKey(item, direction ? 1 : 0, (flags & 0x1) ? kBrowseItemInitialToo : 0);
}

void CTable::SortAll(int32_t flag, bool ascending) noexcept {
  if (flag == 0) {
    ForgetSavedSort(kForgetSortColumn);
    if (hWnd()) InvalidateHeader();
    return;
  }
  SortRows(SortAllKeys(ascending), kSortSaves | kSortKeepsKeys);
}

std::vector<CTable::SSortKey> CTable::SortAllKeys(bool ascending) {
  if (savedSort.present) return savedSort.keys;
  std::vector<SSortKey> keys;
  for (int32_t c = 0; c < nColumnCount() && c < kMostSortColumns; ++c) keys.push_back({c, ascending});
  return keys;
}

bool CTable::bSortStateText(std::u16string* text) noexcept {
  text->clear();
  if (!multiSort.empty()) {
    for (const SSortKey& key : multiSort) AppendKeyName(text, *this, key);
  } else if (fillMode != kFillBrowse && savedSort.present) {
    for (const SSortKey& key : savedSort.keys) AppendKeyName(text, *this, key);
  } else if (pGetColumn(sortColumn)) {
    AppendKeyName(text, *this, {sortColumn, sortDirection != 0});
  }
  return !text->empty();
}

int32_t CTable::nFindValueInColumn(const CTypedValue& value, int32_t column, int32_t kind, int32_t start) noexcept {
  const int32_t count = nGetDisplayRowCount();
  if (start < 0) start = 0;
  if (start >= count) return -1;
  if (kind != 0 && kind != 1 && kind != 2 && kind != 4) return start;
  const std::u16string wanted = value.bIsNull() ? std::u16string() : CTableColumn::TextOf(value);
  // Rows sorted on the column pass the value upwards, others downwards.
  const int32_t beyond = sortColumn == column ? 1 : -1;
  for (int32_t row = start; row < count; ++row) {
    const int32_t compared = nCompareCells(CellText(column, row), wanted, column);
    if (compared == 0) return row;
    if (kind != 1 && !value.bIsNull() && compared == beyond) return row;
  }
  return -1;
}
