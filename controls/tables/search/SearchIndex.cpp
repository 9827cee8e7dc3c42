// The table's search index: a column's cells hashed by their text, so
// that repeated searches of whole values in one column (search as the
// user types, program loops) stop scanning the rows. The index follows an
// added or inserted row and goes at every other change of the rows.
#include <new>

#include "controls/objectmodel/fields/ControlTypes.h"
#include "controls/tables/table/Table.h"

namespace {

// Only a search of a whole value on the raw cell texts can be answered
// by the index; the other modes and the text options scan the rows.
constexpr uint32_t kIndexableFlags = CTable::kSearchModeBits | 0x8 | 0x200 | 0x1000;
constexpr uint32_t kWholeValue = 0x1;

}  // namespace

void CTable::ReplaceSearchIndex(CValueRowIndex* index) noexcept {
  if (index == searchIndex) return;
  delete searchIndex;
  searchIndex = index;
}

bool CTable::bReadRowValue(int32_t row, int32_t column, CTypedValue* out) noexcept {
  if (row < 0 || row >= nGetRowCount() || column < 0 || column >= nColumnCount()) return false;
  out->SetString(CellText(column, row).c_str());
  return true;
}

void CTable::OnRowsChanged(int32_t kind, int32_t row) noexcept {
  lastRowsChange = kind;
  if (!searchIndex) return;
  // An appended row is recorded unless an earlier row holds its value;
  // an inserted one moves the rows after it down, and the index goes when
  // it held the new row's value for a row after it.
  if (kind == kRowsAdded && searchIndex->AddRow(row, false) >= 0) return;
  if (kind == kRowsInserted) {
    const int32_t recorded = searchIndex->AddRow(row, true);
    if (recorded >= 0 && recorded <= row) return;
  }
  if (kind == kRowRewritten) searchIndexDisabled = 1;
  ReplaceSearchIndex(nullptr);
  lastSearchedColumn = -1;
}

bool CTable::bIndexedSearch(const CTypedValue& value, int32_t column, uint32_t flags, bool, int32_t* row) noexcept {
  if ((flags & kIndexableFlags) != kWholeValue || nGetControlType() == control_types::kHierarchicalTable || bWindowOnOtherThread()) return false;
  if (!searchIndex || searchIndex->nColumn() != column) {
    // The first search on a column only notes it; the second builds.
    if (lastSearchedColumn != column) {
      lastSearchedColumn = column;
      return false;
    }
    if (lastRowsChange == kRowsSorted) return false;
    auto* index = new (std::nothrow) CValueRowIndex(this, column, CValueRowIndex::KeyMode::kTexts);
    if (!index) return false;
    for (int32_t r = 0, count = nGetRowCount(); r < count; ++r) index->AddRow(r, false);
    ReplaceSearchIndex(index);
  }
  const int32_t found = searchIndex->nFindRow(value);
  if (found >= nGetRowCount()) return false;
  *row = found;
  return true;
}
