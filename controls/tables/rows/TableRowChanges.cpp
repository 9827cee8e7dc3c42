// Rows the program adds, inserts and replaces, given as one value per
// column or as a tab-separated text. While the table keeps its rows sorted
// an added or inserted row goes to its sorted place; an append that breaks
// the shown order forgets the sort column.
#include <algorithm>

#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"
#include "controls/tables/text/CellTextRules.h"

using tabletext::bIsNumberType;
using tabletext::bIsTextType;
using tabletext::bTrimOptionOn;
using tabletext::TrimTrailingSpaces;

CTable::RowValues CTable::ParseRowText(const std::u16string& text) noexcept {
  RowValues values(size_t(std::max(nColumnCount(), 0)));
  const bool trim = bTrimOptionOn();
  size_t start = 0;
  for (CTypedValue& value : values) {
    std::u16string piece;
    if (start <= text.size()) {
      const size_t end = text.find(u'\t', start);
      piece = text.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
      start = end == std::u16string::npos ? text.size() + 1 : end + 1;
      if (trim) TrimTrailingSpaces(piece);
    }
    value.SetString(piece.c_str());
  }
  return values;
}

bool CTable::WriteRowText(const RowValues& values, size_t count, std::u16string& text) noexcept {
  try {
    text.clear();
    for (size_t c = 0; c < count; ++c) {
      if (c) text += u'\t';
      if (c < values.size()) text += pszValueText(values[c]);
    }
    return true;
  } catch (...) {
    text.clear();
    return false;
  }
}

void CTable::TrimTextValues(RowValues& values) noexcept {
  for (int32_t c = 0; c < int32_t(values.size()) && c < nColumnCount(); ++c) {
    CTableColumn* column = pGetColumn(c);
    CTypedValue& value = values[size_t(c)];
    if (!column || !bIsTextType(column->nValueType()) || bIsNumberType(value.nLowType()) || value.bIsNull()) continue;
    std::u16string text = CTableColumn::TextOf(value);
    TrimTrailingSpaces(text);
    value.SetString(text.c_str());
  }
}

int32_t CTable::nAddRow(RowValues values, uint32_t options) noexcept {
  if (bTrimOptionOn()) TrimTextValues(values);
  if (fillMode == kFillBrowse) return nAddRowBrowsing(values, options);
  if (savedSort.present && nGetRowCount() > 0 && !(options & kAddIgnoresSort))
    return nInsertRowWithValues(values, nSortedPosition(savedSort.keys, values), options);
  // The box searches the sort column, which the append forgets.
  CloseSearchBox();
  if (sortColumn != -1) {
    sortColumn = -1;
    if (hWnd()) InvalidateHeader();
  }
  return nAddRowWithValues(values, options);
}

int32_t CTable::nAddRowWithValues(const RowValues& values, uint32_t options) noexcept {
  std::u16string text;
  if (!WriteRowText(values, size_t(std::max(nColumnCount(), 0)), text)) return -1;
  MarkCalculationsStale();
  const bool wasEmpty = nGetRowCount() == 0;
  const int32_t row = nAppendRow(text, 0);
  if (row < 0) return row;
  AfterRowFromValues(row, values);
  SetModified(true);
  if (fillMode == kFillMemory && !(options & kAddKeepsFocus)) FocusNewRow(row);
  else if ((options & kAddSelectsFirst) && wasEmpty && nSelectionMode() != 0) nSelectRow(0);
  return row;
}

int32_t CTable::nInsertRowWithValues(const RowValues& values, int32_t position, uint32_t options) noexcept {
  if (fillMode == kFillBrowse) return -1;
  std::u16string text;
  if (!WriteRowText(values, size_t(std::max(nColumnCount(), 0)), text)) return -1;
  MarkCalculationsStale();
  // Through the kind's own insertion: a tree table keeps its levels.
  const int32_t row = nInsertRowText(text, std::max(position, 0));
  if (row < 0) return row;
  AfterRowFromValues(row, values);
  if (editing) PlaceEditors(true);
  if (fillMode == kFillMemory && !(options & kAddKeepsFocus)) FocusNewRow(row);
  SetModified(true);
  return row;
}

int32_t CTable::nAddRowFromText(const std::u16string& text, uint32_t options) noexcept {
  return nAddRow(ParseRowText(text), options | kAddFromText);
}

int32_t CTable::nAddEmptyRow(uint32_t options) noexcept { return nAddRowFromText(u"", options); }

int32_t CTable::nInsertRow(RowValues values, int32_t position, uint32_t options) noexcept {
  if (bTrimOptionOn()) TrimTextValues(values);
  if (fillMode == kFillBrowse) return nInsertRowBrowsing(values, position, options);
  if (savedSort.present) position = nSortedPosition(savedSort.keys, values);
  // A merged cell does not reach over the new row.
  SplitMergesAbove(std::max(position, 0));
  return nInsertRowWithValues(values, position, options);
}

int32_t CTable::nInsertRowFromText(const std::u16string& text, int32_t position, uint32_t options) noexcept {
  return nInsertRow(ParseRowText(text), position, options | kAddFromText);
}

int32_t CTable::nModifyRow(const RowValues& values, int32_t row) noexcept {
  if (row < 0 || row >= nGetRowCount()) return -1;
  std::vector<STableCell> cells;
  if (!pFillRowCells(values, row, cells) || !bReplaceRowLine(row, CellsText(cells))) return -1;
  AfterRowFromValues(row, values);
  return row;
}

int32_t CTable::nModifyRowText(const std::u16string& text, int32_t row) noexcept {
  return nModifyRow(ParseRowText(text), row);
}
