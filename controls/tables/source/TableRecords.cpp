// A table showing a data file: each row is a record, each cell the value of
// its column's item in that record, read through the list's source; a row
// whose cells were edited is written back to its record when it is left
// (a new record for a row the program added to a table held in memory),
// and a row is read again from its record.
#include <algorithm>
#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "common/text/TextCompare.h"
#include "common/values/CTypedValue.h"
#include "controls/lists/combo/ComboBox.h"
#include "controls/lists/content/ListRow.h"
#include "controls/lists/source/ContextItemAccess.h"
#include "controls/lists/source/ContextListSource.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fields/ControlTypes.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"

namespace {

constexpr uint32_t kFileNameComparison = kCmpIgnoreCase | kCmpIgnoreAccents;
constexpr uint32_t kTreeAddMessage = 10240;

bool bFilledFromFile(const CTable& table) {
  return (table.fillMode == CTable::kFillBrowse || table.fillMode == CTable::kFillMemory) && !table.linkedFile.empty();
}

// The editor's option that an empty entry stands for a null value.
bool bNullWhenEmpty(const CTableColumn* column) {
  CField* cell = column ? column->pCell() : nullptr;
  if (const auto* edit = dynamic_cast<CEdit*>(cell)) return edit->bNumericEmptyIsNull != 0;
  if (const auto* combo = dynamic_cast<CComboBox*>(cell)) return combo->bNullWhenNoRow != 0;
  return false;
}

}  // namespace

std::u16string CTable::ColumnItemIn(int32_t column, const std::u16string& file) const noexcept {
  const CTableColumn* bound = pGetColumn(column);
  if (!bound || bound->nCellKind() == CTableColumn::kImageCell) return {};
  const std::u16string& item = bound->boundItem;
  const size_t dot = item.find(u'.');
  const std::u16string owner = dot == std::u16string::npos ? linkedFile : item.substr(0, dot);
  if (nCompareWideFlags(owner.c_str(), -1, file.c_str(), -1, kFileNameComparison) != 0) return {};
  return dot == std::u16string::npos ? item : item.substr(dot + 1);
}

bool CTable::bShowsDataFile() noexcept {
  if (!bFilledFromFile(*this)) return false;
  for (int32_t c = 0; c < nColumnCount(); ++c)
    if (!ColumnItem(c).empty()) return true;
  return false;
}

// The record the source stands on gives one piece per column; a table
// whose columns name no item shows the list's displayed item.
bool CTable::bMakeItemData(IListSource* source, const std::u16string& file, std::u16string* out) noexcept {
  std::vector<std::u16string> items;
  if (bFilledFromFile(*this))
    for (int32_t c = 0; c < nColumnCount(); ++c) items.push_back(ColumnItemIn(c, file));
  if (std::all_of(items.begin(), items.end(), [](const std::u16string& item) { return item.empty(); }))
    return CListBox::bMakeItemData(source, file, out);
  std::u16string line;
  for (size_t c = 0; c < items.size(); ++c) {
    if (c) line += u'\t';
    std::u16string text;
    if (!items[c].empty() && bGetItemText(&text, source, items[c], 0, &file)) line += text;
  }
  *out = std::move(line);
  return true;
}

bool CTable::bCurrentRowNeedsWriting() noexcept {
  const int32_t row = nCaretRow();
  return rowModified && (bShowsDataFile() || bShowsVariable()) && row >= 0 && row < nGetRowCount() &&
         !pCalculationRow(row);
}

bool CTable::bPositionOnRowRecord(IListSource* source, int32_t row) noexcept {
  CListRow* record = pGetRowRecord(row);
  return record && source->bRestorePosition(record->position, listsource::kRestoreKeep);
}

// A row whose record is gone (deleted behind the table) raises 10068.
bool CTable::bPositionOnRecordOrRaise(IListSource* source, int32_t row) noexcept {
  if (bPositionOnRowRecord(source, row)) return true;
  KeepSourceError(source);
  SetPendingError(kErrRowWithoutRecord, row + 1, pszGetName());
  return false;
}

bool CTable::bReloadRowFromRecord(IListSource* source, int32_t row) noexcept {
  if (fillMode == kFillBrowse) return Content().bRefreshRow(row - (extraFirstRow ? 1 : 0));
  std::u16string text;
  if (!bMakeItemData(source, RowSourceName(row), &text)) return false;
  SetRowText(row, text);
  return true;
}

void CTable::RereadCurrentRow() noexcept {
  const int32_t row = nCaretRow();
  IListSource* source = pDataFileSource();
  if (!source || row < 0 || row >= nGetRowCount() || pCalculationRow(row)) return;
  if (!bPositionOnRecordOrRaise(source, row) || !bReloadRowFromRecord(source, row)) return KeepSourceError(source);
  rowModified = 0;
  if (editing) PlaceEditors(true);
  const platform::ui::Rect cells = GetTableRowRect(row);
  Invalidate(&cells, 0);
}

bool CTable::bRereadShownRows() noexcept {
  IListSource* source = pDataFileSource();
  if (!bShowsDataFile() || !source) return false;
  const int32_t saved = source->nSavePosition(linkedFile.c_str(), browseItem.c_str());
  const int32_t last = std::min(nFirstVisibleRow() + nVisibleRows(), nGetRowCount());
  for (int32_t row = nFirstVisibleRow(); row < last; ++row)
    if (!pCalculationRow(row) && bPositionOnRowRecord(source, row)) bReloadRowFromRecord(source, row);
  if (saved != listsource::kNoPosition) {
    source->bRestorePosition(saved, listsource::kRestoreKeep);
    source->FreePosition(saved);
  }
  rowModified = 0;
  if (editing) PlaceEditors(true);
  Invalidate(nullptr, 0);
  return true;
}

int64_t CTable::llRecordNumberOfRow(int32_t row) noexcept {
  if (fillMode == kFillByProgram || row < 0 || row >= nGetRowCount()) return 0;
  auto* source = dynamic_cast<CContextListSource*>(pDataFileSource());
  const CListRow* record = pGetRowRecord(row);
  if (!source || !record || record->position == listsource::kNoPosition) return 0;
  return std::max<int64_t>(source->llRecordOfPosition(record->position), 0);
}

void CTable::KeepSourceError(IListSource* source) noexcept {
  auto* context = dynamic_cast<CContextListSource*>(source);
  if (!context) return;
  CXError error;
  CopyContextError(context->pContext(), &error);
  if (error.bIsError()) SetPendingErrorCopy(&error);
}

const std::u16string* CTable::pGetColumnItem(int32_t column, IListSource* source, std::u16string* item,
                                             const std::u16string* file) const noexcept {
  if (!source) return nullptr;
  try {
    *item = ColumnItemIn(column, file ? *file : linkedFile);
  } catch (...) {
    return nullptr;
  }
  return item->empty() ? nullptr : item;
}

bool CTable::FillRecordFromRow(CContextListSource* source, const std::u16string& file,
                               const std::u16string& cells) noexcept {
  for (int32_t c = 0; c < nColumnCount(); ++c) {
    std::u16string item;
    if (!pGetColumnItem(c, source, &item, &file)) continue;
    const std::u16string piece = PieceOf(&cells, c);
    CTypedValue value;
    value.SetString(piece.c_str());
    if (!source->bWriteItem(file.c_str(), item.c_str(), value)) return false;
    // A file that keeps no null values keeps the empty value written.
    if (piece.empty() && bNullWhenEmpty(pGetColumn(c))) source->bMarkItemNull(file.c_str(), item.c_str());
  }
  return true;
}

bool CTable::bRowMatchesOnBoundColumns(const std::u16string& cells, const std::u16string& other) noexcept {
  for (int32_t c = 0; c < nColumnCount(); ++c)
    if (!ColumnItem(c).empty() && nCompareCells(PieceOf(&cells, c), PieceOf(&other, c), c) != 0) return false;
  return true;
}

bool CTable::ModifyRecordForRow(CContextListSource* source, int32_t row, const std::u16string& cells) noexcept {
  const std::u16string file = RowSourceName(row);
  return bPositionOnRecordOrRaise(source, row) && FillRecordFromRow(source, file, cells) &&
         source->bModifyCurrentRecord(file.c_str()) && bReloadRowFromRecord(source, row);
}

// A row the program added to a table holding the file in memory has no
// record yet: it gets a new one. A hierarchical table adds none.
bool CTable::AddRecordForRow(CContextListSource* source, int32_t row, const std::u16string& cells) noexcept {
  if (nGetControlType() == control_types::kHierarchicalTable) {
    SetPendingError(kErrTreeAddsNoRecord, kTreeAddMessage);
    return false;
  }
  CListRow* record = pGetRowRecord(row);
  const std::u16string file = RowSourceName(row);
  if (!record || !source->bResetRecord(file.c_str()) || !FillRecordFromRow(source, file, cells) ||
      !source->bAddRecord(file.c_str()))
    return false;
  if (bIsRowBeingAdded(row)) {
    EndRowAddWritten();
    return true;
  }
  record->position = source->nSavePosition(file.c_str(), file == linkedFile ? browseItem.c_str() : u"");
  return bReloadRowFromRecord(source, row);
}

bool CTable::bDeleteRecordOfRow(int32_t row) noexcept {
  const CListRow* record = pGetRowRecord(row);
  if (!record || record->position == listsource::kNoPosition || pCalculationRow(row)) return true;
  auto* source = dynamic_cast<CContextListSource*>(pDataFileSource());
  if (!source) {
    SetPendingError(kErrNoDatabaseContext, pszGetName());
    return false;
  }
  if (!bPositionOnRecordOrRaise(source, row)) return false;
  if (!source->bDeleteRecord(RowSourceName(row).c_str())) {
    KeepSourceError(source);
    return false;
  }
  // The edits of a row whose record is gone have nowhere to go.
  if (row == nCaretRow()) rowModified = 0;
  return true;
}

// Edits that cannot be written keep the row: the leave is refused with an
// error pending.
bool CTable::WriteCurrentRow(uint32_t) noexcept {
  if (!bCurrentRowNeedsWriting()) return true;
  if (bShowsVariable()) return WriteRowThroughRecord(nCaretRow());
  auto* source = dynamic_cast<CContextListSource*>(pDataFileSource());
  const int32_t row = nCaretRow();
  if (!source || RowSourceName(row).empty()) {
    SetPendingError(kErrNotLinkedToFile, pszGetName());
    return false;
  }
  const std::u16string* text = pszGetRowText(row);
  CListRow* record = pGetRowRecord(row);
  if (!text || !record) {
    SetPendingError(kErrRowWithoutRecord, row + 1, pszGetName());
    return false;
  }
  // The cells are taken before the source moves: the row's text is the
  // list's and may be read again.
  const std::u16string cells = *text;
  const bool isNew = (fillMode == kFillMemory && record->position == listsource::kNoPosition) || bIsRowBeingAdded(row);
  const bool written = isNew ? AddRecordForRow(source, row, cells) : ModifyRecordForRow(source, row, cells);
  // The totals of a browsing table are the file's: they follow the write.
  MarkCalculationsStale();
  if (written) {
    rowModified = 0;
    return true;
  }
  KeepSourceError(source);
  return false;
}
