// A row's cell array following a change of the column count, and its
// release: the cells kept keep their values, attributes and fit words;
// the cell arrays of new and changed rows, whose cells hold their values
// in the form the rows keep them (their texts).
#include "common/values/TypeCodes.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"

namespace {

// A value stored into a cell: its text, a null value an empty one.
void StoreCellValue(STableCell& cell, const CTypedValue& value) {
  cell.value.SetString(CListBox::pszValueText(value).c_str());
}

}  // namespace

void CTable::ResizeCellArray(std::vector<STableCell>& cells, int32_t count) noexcept {
  const size_t wanted = size_t(std::max(count, 0));
  try {
    const size_t kept = cells.size();
    cells.resize(wanted);
    for (size_t c = kept; c < wanted; ++c) {
      cells[c].value.SetType(kTypeOwnWideText);
      cells[c].value.nSetTextWZ(u"");
    }
  } catch (...) {
    // Without memory the array keeps the cells it had.
  }
}

void CTable::FreeCellArray(std::vector<STableCell>& cells) noexcept { std::vector<STableCell>().swap(cells); }

std::vector<STableCell>* CTable::pAllocateRowCells(std::vector<STableCell>& out) noexcept {
  FreeCellArray(out);
  ResizeCellArray(out, nColumnCount());
  return int32_t(out.size()) == nColumnCount() ? &out : nullptr;
}

std::vector<STableCell>* CTable::pMakeRowCellsFromValues(const RowValues& values,
                                                         std::vector<STableCell>& out) noexcept {
  if (!pAllocateRowCells(out)) return nullptr;
  for (size_t c = 0; c < out.size() && c < values.size(); ++c) StoreCellValue(out[c], values[c]);
  return &out;
}

std::vector<STableCell>* CTable::pFillRowCells(const RowValues& values, int32_t row,
                                               std::vector<STableCell>& out) noexcept {
  if (row == -1) return pMakeRowCellsFromValues(values, out);
  const std::vector<STableCell>* held = pGetRowCells(row);
  if (!held || !pCopyCellArray(held, out)) return nullptr;
  // A column given no value gets an empty text.
  for (size_t c = 0; c < out.size(); ++c)
    if (c < values.size()) StoreCellValue(out[c], values[c]);
    else out[c].value.SetString(u"");
  return &out;
}

std::vector<STableCell>* CTable::pCopyCellArray(const std::vector<STableCell>* source,
                                                std::vector<STableCell>& out) noexcept {
  if (!source || !pAllocateRowCells(out)) return nullptr;
  for (size_t c = 0; c < out.size() && c < source->size(); ++c) out[c].value.Assign((*source)[c].value);
  return &out;
}

std::u16string CTable::CellsText(const std::vector<STableCell>& cells) {
  std::u16string text;
  for (size_t c = 0; c < cells.size(); ++c) {
    if (c) text += u'\t';
    text += CTableColumn::TextOf(cells[c].value);
  }
  return text;
}
