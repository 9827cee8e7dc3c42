// The state tests of a table's cells that painting, navigation and editing
// share: a row's flags grey it, lock it against entry, make it read-only
// or keep its cells from being edited; the rows the keys reach while a row
// is in edit; and the display event a new row gets before it is first
// shown, during which the columns' values are that row's.
#include "controls/lists/content/ListRow.h"
#include "controls/lists/content/ListSource.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/cells/CellAttributes.h"
#include "controls/tables/table/Table.h"

namespace {

// Row flags: greyed, locked against entry (three kinds) and not editable.
constexpr uint32_t kRowReadOnly = 0x700, kRowNotEnterable = 0x780, kRowNotEditable = 0x8780;
constexpr uint32_t kEventRowDisplay = 21;

}  // namespace

// Browsed rows carry no flags of their own.
uint32_t CTable::nRowStateFlags(int32_t row) noexcept {
  const CListRow* record = row < 0 || fillMode == kFillBrowse ? nullptr : pGetRowRecord(row);
  return record ? uint32_t(record->flags) : 0;
}

// A row's flags first, then the cell's own state flags.
bool CTable::bCellState(int32_t row, int32_t column, uint32_t rowMask, uint32_t cellMask) noexcept {
  if (row < 0 || row >= nGetRowCount()) return false;
  if (nRowStateFlags(row) & rowMask) return true;
  const SCellAttributes* cell = column == -1 ? nullptr : pCellAttributes(pGetRowRecord(row), column);
  return cell && (cell->stateFlags & cellMask);
}

bool CTable::bCellGreyed(int32_t row, int32_t column) noexcept {
  return bCellState(row, column, kGreyedRow, SCellAttributes::kGreyed);
}

bool CTable::bCellNotEditable(int32_t row, int32_t column) noexcept {
  return bCellState(row, column, kRowNotEditable, SCellAttributes::kGreyed | SCellAttributes::kReadOnly);
}

bool CTable::bCellNotEnterable(int32_t row, int32_t column) noexcept {
  return bCellState(row, column, kRowNotEnterable, SCellAttributes::kGreyed | SCellAttributes::kReadOnly);
}

bool CTable::bRowNotEnterable(int32_t row) noexcept { return bCellState(row, -1, kRowNotEnterable, 0); }

// While another row's cell is edited in place, the edited column's cell
// of this row decides.
bool CTable::bCellReadOnly(int32_t row, int32_t column) noexcept {
  if (bCellState(row, -1, kRowReadOnly, 0)) return true;
  if (row < 0) return false;
  if (editColumn >= 0 && column != editColumn && row != nCaretRow()) column = editColumn;
  return bCellState(row, column, 0, SCellAttributes::kReadOnly);
}

int32_t CTable::nNextEnterableRow(int32_t row, uint32_t flags) noexcept {
  for (int32_t next = nNextRow(row); next >= 0; next = nNextRow(next))
    if (!(flags & kSkipNotEnterable) || !bCellNotEnterable(next, editColumn)) return next;
  return -1;
}

int32_t CTable::nPreviousEnterableRow(int32_t row, uint32_t flags) noexcept {
  for (int32_t previous = nPreviousRow(row); previous >= 0; previous = nPreviousRow(previous))
    if (!(flags & kSkipNotEnterable) || !bCellNotEnterable(previous, editColumn)) return previous;
  return -1;
}

bool CTable::bSelectionEnabled() noexcept { return !selectionOverride && selectionMode != 0; }

bool CTable::bAllColumnsReadOnly(bool exceptCheckBoxes, int32_t how) noexcept {
  for (int32_t c = 0; c < nColumnCount(); ++c) {
    if (exceptCheckBoxes && pGetColumn(c)->nCellKind() == CTableColumn::kCheckCell) continue;
    if (bColumnCanEdit(c, how)) return false;
  }
  return true;
}

bool CTable::bRowDisplayPending(int32_t row) noexcept {
  return fillMode != kFillBrowse && !rowDisplayRunning && (nRowStateFlags(row) & uint32_t(kRowRefreshMark));
}

// A table holding its file in memory puts the file on the row's record;
// the answer is the position to come back to (none when the file stays or
// had no current record).
int32_t CTable::nMoveFileToRowRecord(int32_t row, uint32_t flags) noexcept {
  IListSource* source = fillMode == kFillMemory && !(flags & kDisplayKeepsFile) ? pDataFileSource() : nullptr;
  const CListRow* record = source ? pGetRowRecord(row) : nullptr;
  if (!record || record->position == listsource::kNoPosition) return listsource::kNoPosition;
  const int32_t saved = source->nSavePosition(linkedFile.c_str(), browseItem.c_str());
  if (saved != listsource::kNoPosition && source->bSamePosition(saved, record->position)) {
    source->FreePosition(saved);
    return listsource::kNoPosition;
  }
  bPositionOnRowRecord(source, row);
  return saved;
}

void CTable::ReturnFileTo(int32_t position, bool restore) noexcept {
  IListSource* source = position == listsource::kNoPosition ? nullptr : pDataFileSource();
  if (!source) return;
  if (restore) source->bRestorePosition(position, listsource::kRestoreKeep);
  source->FreePosition(position);
}

bool CTable::bRunRowDisplayEvent(int32_t row, uint32_t flags) noexcept {
  if (CListRow* record = fillMode == kFillBrowse ? nullptr : pGetRowRecord(row)) record->flags &= ~kRowRefreshMark;
  const int32_t savedGuard = rowDisplayRunning, savedRow = displayEventRow;
  rowDisplayRunning = 1;
  displayEventRow = row;
  nAddReference();
  const int32_t filePosition = nMoveFileToRowRecord(row, flags);
  bRunEvent(kEventRowDisplay);
  const bool alive = bHasLiveWindow();
  ReturnFileTo(filePosition, alive);
  rowDisplayRunning = savedGuard;
  displayEventRow = savedRow;
  nReleaseReference();
  return alive;
}

bool CTable::bRunPendingDisplayEvents() noexcept {
  if (fillMode == kFillBrowse || !bHasEventCode(kEventRowDisplay)) return true;
  for (int32_t row = 0; row < nGetRowCount(); ++row)
    if (bRowDisplayPending(row) && !bRunRowDisplayEvent(row, 0)) return false;
  return true;
}

int32_t CTable::nValueRow() noexcept { return displayEventRow >= 0 ? displayEventRow : nCaretRow(); }
