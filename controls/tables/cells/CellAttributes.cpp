// The attribute records of single cells and the rows' own style objects,
// kept in the row's attachment: made when the program first gives a cell
// (or a row) a look of its own and freed with the row.
#include "controls/tables/cells/CellAttributes.h"

#include <algorithm>
#include <new>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/appearance/ListElementStyleDesc.h"
#include "controls/tables/appearance/TableAppearance.h"
#include "controls/tables/table/Table.h"

namespace {

constexpr uint32_t kPropertyTextColour = 20, kPropertyBackColour = 21, kPropertyCaption = 4;
constexpr uint32_t kPropertyResetToDefault = 16;

}  // namespace

// Never fails: the record is made on first use, and an appearance of another type is turned away
// by the cast just like a missing one.
CTableAppearance& CTable::Appearance() noexcept {
  if (!pAppearance) nCreateAppearance();
  if (auto* own = dynamic_cast<CTableAppearance*>(pAppearance)) return *own;
  // Without memory for its own record the table draws with the defaults.
  static CTableAppearance defaults;
  return defaults;
}

// The plain table's description; its records from before it kept one
// still read.
MadeAppearance CTable::CreateAppearance() noexcept { return pMakeTableAppearance<CCaptionedListStyleDesc>(true); }

// Null for a row out of range, a row without a record, or, when create is false, a row that has no
// data yet. Pure lookups pass false so that they allocate nothing.
CTableRowData* CTable::pRowData(int32_t row, bool create) noexcept {
  CListRow* record = row >= 0 && row < nGetRowCount() ? pGetRowRecord(row) : nullptr;
  if (!record) return nullptr;
  if (auto* data = dynamic_cast<CTableRowData*>(record->attachment.get())) return data;
  // An attachment of another type stays where it is, so such a row gets no table data even when
  // create is set.
  if (!create || record->attachment) return nullptr;
  record->attachment.reset(new (std::nothrow) CTableRowData);
  return static_cast<CTableRowData*>(record->attachment.get());
}

// A copy of the cells' style, its font size taken to the unscaled 100.
STableRowStyle* CTable::pGetRowStyle(int32_t row) noexcept {
  // Merely asking for the style makes it. The copy is taken once, so later changes to the cells'
  // style do not reach a row that already has its own.
  CTableRowData* data = pRowData(row, true);
  if (!data) return nullptr;
  if (!data->rowStyle) {
    data->rowStyle.reset(new (std::nothrow) STableRowStyle);
    if (data->rowStyle) data->rowStyle->style.CopyFrom(Appearance().styles[CTableAppearance::kCellsStyle]);
  }
  return data->rowStyle.get();
}

SCellAttributes* CTable::pGetCellAttributes(int32_t row, int32_t column, std::vector<STableCell>*) noexcept {
  if (row < 0 || row >= nGetRowCount()) return nullptr;
  return pCellAttributes(pGetRowRecord(row), column);
}

// Looks up without creating. The cell list can be shorter than the column count because it grows
// only as far as needed: with attributes made for column 2 alone it has three entries, and column
// 5 answers null.
SCellAttributes* CTable::pCellAttributes(CListRow* record, int32_t column) noexcept {
  auto* data = record ? dynamic_cast<CTableRowData*>(record->attachment.get()) : nullptr;
  if (!data || column < 0 || column >= nColumnCount() || size_t(column) >= data->cells.size()) return nullptr;
  return data->cells[size_t(column)].get();
}

// A new record starts from the column's own style when it has one, else
// from the row's, with both colours unset, so that it inherits them until
// the program sets its own.
SCellAttributes* CTable::pMakeCellAttributes(int32_t row, int32_t column) noexcept {
  // A held record is returned untouched, so repeated setters add to the same look instead of
  // starting it over.
  if (SCellAttributes* held = pGetCellAttributes(row, column, nullptr)) return held;
  if (row < 0 || column < 0 || column >= nColumnCount() || bIsAddRowPlaceholder(row)) return nullptr;
  CTableRowData* data = pRowData(row, true);
  if (!data) return nullptr;
  try {
    // Column 4 on an empty list makes five entries, the first four null. Growing moves only the
    // owning pointers, so records handed out earlier stay at their addresses.
    if (data->cells.size() <= size_t(column)) data->cells.resize(size_t(column) + 1);
  } catch (...) {
    return nullptr;
  }
  auto* made = new (std::nothrow) SCellAttributes;
  if (!made) return nullptr;
  const CTableColumn* owner = pGetColumn(column);
  const CTextStyle* columnStyle = owner ? owner->pOwnStyle() : nullptr;
  made->style.CopyFrom(columnStyle ? *columnStyle : *pGetRowTextStyle(row));
  made->style.nBackColour = CTableAppearance::kNoColour;
  made->style.nFontColour = CTableAppearance::kNoColour;
  data->cells[size_t(column)].reset(made);
  return made;
}

void CTable::SetCellAttribute(uint32_t property, int32_t row, int32_t column, const CTypedValue& value) noexcept {
  if (!pGetRowCells(row)) return;
  // The record is made before the property is examined, so even a property that none of the
  // branches below handles leaves the cell with a record.
  SCellAttributes* cell = pMakeCellAttributes(row, column);
  if (!cell) return;
  // One flag for the whole table: while it is zero, ApplyCellProperties returns without looking at
  // any cell.
  cellProperties = 1;
  // Only an empty text counts as a reset. It notes the property's id and leaves the colours
  // already in the record alone.
  if (property == kPropertyResetToDefault && CListBox::pszValueText(value).empty()) {
    try {
      cell->defaultProperties.push_back(property);
    } catch (...) {
    }
  } else if (property == kPropertyTextColour) {
    cell->style.nFontColour = nCellColourOf(value);
  } else if (property == kPropertyBackColour) {
    cell->style.nBackColour = nCellColourOf(value);
  }
  if (!bHasLiveWindow()) return;
  Invalidate(nullptr, 0);
  if (editing && property != kPropertyCaption) PlaceEditors(true);
}

void CTable::SetCellState(int32_t row, int32_t column, int32_t state) noexcept {
  constexpr int32_t kStateGreyed = 4, kStateReadOnly = 5;
  SCellAttributes* cell = pGetRowCells(row) ? pMakeCellAttributes(row, column) : nullptr;
  if (!cell) return;
  // Both flags go first, so greyed and read-only never stand together. State 4 leaves 0x101, state
  // 5 leaves 0x102, and any other value leaves 0x100, which reads back as 0.
  cell->stateFlags &= ~(SCellAttributes::kGreyed | SCellAttributes::kReadOnly);
  if (state == kStateGreyed) cell->stateFlags |= SCellAttributes::kGreyed;
  if (state == kStateReadOnly) cell->stateFlags |= SCellAttributes::kReadOnly;
  cell->stateFlags |= SCellAttributes::kStateSet;
  cellProperties = 1;
  if (!bHasLiveWindow()) return;
  // Only the caret's row has editors open, so a change to another row needs just the redraw of its
  // line.
  if (editing && row == nCaretRow()) PlaceEditors(true);
  const platform::ui::Rect line = GetTableRowRect(row);
  Invalidate(&line, 0);
}

// Minus one means the cell has no state of its own and the caller should ask the column; 0 is a
// real answer that overrides the column's state.
int32_t CTable::nCellState(int32_t row, int32_t column) noexcept {
  const SCellAttributes* cell = pGetCellAttributes(row, column, nullptr);
  if (!cell || !(cell->stateFlags & SCellAttributes::kStateSet)) return -1;
  if (cell->stateFlags & SCellAttributes::kGreyed) return 4;
  return cell->stateFlags & SCellAttributes::kReadOnly ? 5 : 0;
}

// Only stores the value, replacing an earlier one for the same property. It reaches the screen
// when ApplyCellProperties hands it to the cell's editor.
void CTable::SetCellValueOf(uint32_t property, int32_t row, int32_t column, const CTypedValue& value) noexcept {
  SCellAttributes* cell = pGetRowCells(row) ? pMakeCellAttributes(row, column) : nullptr;
  if (!cell) return;
  try {
    cell->values[property] = value;
  } catch (...) {
    // Without memory the cell keeps its former value.
  }
  cellProperties = 1;
}

// The pointer leads into the cell's own map, so it must not be kept past FreeCellLooks, which
// destroys the record.
const CTypedValue* CTable::pCellValueOf(uint32_t property, int32_t row, int32_t column) noexcept {
  const SCellAttributes* cell = pGetCellAttributes(row, column, nullptr);
  if (!cell) return nullptr;
  const auto found = cell->values.find(property);
  return found == cell->values.end() ? nullptr : &found->second;
}

uint32_t CTable::nCellColourOf(const CTypedValue& value) noexcept {
  int32_t colour = 0;
  // A value that does not read as a number, or -3, becomes the unset mark. Minus one needs no case
  // of its own: it converts to 0xFFFFFFFF, the second unset mark.
  if (value.nGetInt32(&colour) != 0 || colour == -3) return CTableAppearance::kNoColour;
  return uint32_t(colour);
}

int32_t CTable::nCellColourAnswer(int32_t row, int32_t column, bool text) noexcept {
  const SCellAttributes* cell = pGetCellAttributes(row, column, nullptr);
  const uint32_t colour = !cell ? CTableAppearance::kNoColour : text ? cell->style.nFontColour : cell->style.nBackColour;
  // Both unset marks answer -1, so a colour inherited from the column or row is not reported as
  // the cell's own.
  return CTableAppearance::bUnset(colour) ? -1 : int32_t(colour);
}

void CTable::SetRowCellsColour(int32_t row, uint32_t colour, bool text) noexcept {
  if (!pGetRowCells(row)) return;
  // Gives every column's cell a record, then overwrites the one colour. The colour is stored as it
  // comes, without the -3 conversion of nCellColourOf; a cell whose record cannot be made is
  // skipped.
  for (int32_t c = 0; c < nColumnCount(); ++c)
    if (SCellAttributes* cell = pMakeCellAttributes(row, c)) (text ? cell->style.nFontColour : cell->style.nBackColour) = colour;
  cellProperties = 1;
  if (!bHasLiveWindow()) return;
  if (editing && row == nCaretRow()) PlaceEditors(true);
  const platform::ui::Rect line = GetTableRowRect(row);
  Invalidate(&line, 0);
}

// A browsing table's rows beyond its shown ones are not read for this.
void CTable::FreeCellLooks() noexcept {
  const bool browsing = fillMode == kFillBrowse;
  const int32_t first = browsing ? std::max(nFirstVisibleRow(), 0) : 0;
  // The end is exclusive, hence the added one, and it is capped at the row count because the last
  // visible row may lie beyond the rows there are.
  const int32_t end = browsing ? std::min(nGetLastVisibleRow() + 1, nGetRowCount()) : nGetRowCount();
  for (int32_t row = first; row < end; ++row)
    if (CTableRowData* data = pRowData(row, false)) data->cells.clear();
  cellProperties = 0;
  mergedCells = 0;
  if (bHasLiveWindow()) Invalidate(nullptr, 0);
}

// An estimate from fixed sizes, not a measurement. The text "abc" in a cell without a record
// counts 6 + 32 = 38 bytes; with a record holding two reset properties it counts 6 + 248 + 16 =
// 270. Columns past the end of the row's cells add nothing.
int32_t CTable::nRowMemorySize(int32_t row) noexcept {
  constexpr int32_t kCellSize = 32, kRecordSize = 248, kListEntrySize = 8;
  const std::vector<STableCell>* cells = pGetRowCells(row);
  if (!cells) return 0;
  int32_t size = 0;
  for (int32_t c = 0; c < nColumnCount() && size_t(c) < cells->size(); ++c) {
    size += int32_t(CListBox::pszValueText((*cells)[size_t(c)].value).size() * sizeof(char16_t));
    const SCellAttributes* own = pGetCellAttributes(row, c, nullptr);
    size += own ? kRecordSize + kListEntrySize * int32_t(own->defaultProperties.size()) : kCellSize;
  }
  return size;
}
