// The search of a text or a value in a column of the rows the table holds:
// a scan from a start row by one of the text modes, or a halving over a
// column sorted ascending that gives the row found or the place the text
// belongs at.
#include "common/text/TextCompare.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"
#include "controls/tables/text/CellTextRules.h"

namespace {

constexpr uint32_t kIgnoreCase = 0x10000001, kIgnoreAccents = 0x10000003;

}  // namespace

using tabletext::bIsNumberType;
using tabletext::WithoutLeadingBlanks;

// Returns a row, an insertion point when the flags ask for one, or -1. A halving request outranks
// both the index and the value search, so even a number is then searched as text.
int32_t CTable::nFindInColumn(const CTypedValue& value, int32_t column, uint32_t flags, int32_t start) noexcept {
  if (column < 0 || column >= nColumnCount()) return -1;
  // The searches below stop at the table's row count, so rows still to come from the source are
  // read first.
  if (fillMode != kFillByProgram) LoadRowsUpTo(0);
  const bool indexAllowed = (flags & kSearchAllowsIndex) && start <= 0 && !searchIndexDisabled;
  const bool halving = flags & (kSearchInsertionPoint | kSearchHalvingRow);
  const bool isNumber = bIsNumberType(value.nLowType());
  try {
    int32_t row = -1;
    if (!halving && indexAllowed && fillMode != kFillBrowse && bIndexedSearch(value, column, flags, isNumber, &row))
      return row;
    if (isNumber && !halving) return nFindValueInColumn(value, column, int32_t(flags & 0x7), start);
    const std::u16string text = WithoutLeadingBlanks(CTableColumn::TextOf(value));
    if (halving) return nBinarySearch(text, column, flags);
    return nLinearSearchText(text, column, flags, start);
  } catch (...) {
    return -1;
  }
}

// The candidates are the n rows from low on. With cells a, c, e, g and text d, middle is 2 (d
// before e, n becomes 2), then 1 (d after c, n becomes 0), so the insertion point is 2, while
// kSearchHalvingRow gives -1.
int32_t CTable::nBinarySearch(const std::u16string& text, int32_t column, uint32_t flags) noexcept {
  int32_t n = nGetRowCount(), low = 0, middle = 0, compared = 0;
  if (n <= 0) return (flags & kSearchHalvingRow) ? -1 : 0;
  while (n > 0) {
    middle = low + n / 2;
    const std::u16string cell = CellText(column, middle);
    compared = nCompareNumberCells(text, cell, column);
    // 2 is no ordering but the sign that the pair cannot be compared as numbers, so it must be
    // replaced before the sign is tested.
    if (compared == 2) compared = nCompareText(text.c_str(), cell.c_str(), kIgnoreCase);
    if (compared == 0) break;
    if (compared > 0) {
      low = middle + 1;
      // The middle row is dropped too: of 4 rows with middle at offset 2, one is left above it.
      n = (n - 1) / 2;
    } else {
      n /= 2;
    }
  }
  if (flags & kSearchHalvingRow) return compared == 0 ? middle : -1;
  // An equal cell puts the place right after the row met, which among duplicates need not be the
  // last of them.
  return compared >= 0 ? middle + 1 : middle;
}

int32_t CTable::nLinearSearchText(const std::u16string& text, int32_t column, uint32_t flags, int32_t start) noexcept {
  const uint32_t mode = flags & kSearchModeBits;
  const int32_t count = nGetRowCount();
  if (start < 0) start = 0;
  // No row lies at or past the end, whatever the mode.
  if (start >= count) return -1;
  // A mode outside these five compares nothing and answers the start row itself, already raised to
  // 0 and known to exist.
  if (mode != tabletext::kMatchStarts && mode != tabletext::kMatchEqual && mode != kMatchAtOrPast &&
      mode != tabletext::kMatchStartsExactCase && mode != kMatchStartsIgnoringAccents)
    return start;
  for (int32_t row = start; row < count; ++row)
    if (bSearchedTextMatches(WithoutLeadingBlanks(CellText(column, row)), text, mode)) return row;
  return -1;
}

bool CTable::bSearchedTextMatches(const std::u16string& cell, const std::u16string& text, uint32_t mode) noexcept {
  const int32_t length = int32_t(text.size());
  switch (mode) {
    case tabletext::kMatchStarts:
    case tabletext::kMatchEqual:
    case tabletext::kMatchStartsExactCase: return tabletext::bMatches(cell, text, mode);
    case kMatchStartsIgnoringAccents: return nCompareTextN(cell.c_str(), text.c_str(), length, kIgnoreAccents) == 0;
    case kMatchAtOrPast: {
      // The direction decides which side counts as past: for text m, ascending cells a, f, p stop
      // at p, and descending z, p, k stop at k.
      const int32_t compared = nCompareTextN(cell.c_str(), text.c_str(), length, kIgnoreCase);
      return sortDirection == 0 ? compared <= 0 : compared >= 0;
    }
    default: return false;
  }
}
