// The table's part of the window description: the list box's part, then
// the table block, read in every version from 605 to 712 (each item from
// the version that stores it) and written in version 635. Items after the
// block length of a newer writer are passed over by it.
#include <initializer_list>

#include "common/binarystream/BinaryStream.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"

namespace {

constexpr int32_t kCalculationFirst = 1, kCalculationLast = 101;
constexpr int32_t kOldHeaderWord = 903;
// An entry holds at least its type word and an empty name.
constexpr uint32_t kSmallestColumnEntry = 5;
constexpr uint32_t kDialogColumnType = 40;

// A u32 then a sized record, both of no use to the table.
void SkipExtension(CBinaryStream& stream) {
  stream.ReadInt32();
  const uint32_t start = stream.nPosition();
  EndRecord(stream, start, stream.ReadInt32());
}

// Older descriptions kept 0, 1 and 2 for the modes with cell input.
int32_t nLegacyMode(int32_t stored) {
  switch (stored) {
    case 0: return 5;
    case 1: return 3;
    case 2: return 4;
    default: return stored;
  }
}

}  // namespace

bool CTable::bWriteDescription(CBinaryStream& stream) noexcept {
  return CListBox::bWriteDescription(stream) && bWriteTablePart(stream);
}

void CTable::ReadDescription(CBinaryStream& stream) noexcept {
  CListBox::ReadDescription(stream);
  if (bHasPendingError()) return;
  ReadTablePart(stream);
}

// The captions of the sum, count and average rows; false when the record
// or an entry has a version outside its range.
bool CTable::bReadCalculationRecord(CBinaryStream& stream) noexcept {
  int32_t version = 0;
  if (!bReadVersion(stream, kCalculationFirst, kCalculationLast, &version)) return false;
  const uint32_t recordAt = stream.nPosition();
  const uint32_t recordLength = stream.ReadInt32();
  const uint32_t entries = stream.ReadInt32();
  for (uint32_t i = 0; i < entries && i < 3 && !stream.bReadPastEnd(); ++i) {
    if (!bReadVersion(stream, kCalculationFirst, kCalculationLast, &version)) return false;
    bReadDescText(stream, calculation[i].caption);
    const uint32_t entryAt = stream.nPosition();
    EndRecord(stream, entryAt, stream.ReadInt32());
  }
  EndRecord(stream, recordAt, recordLength);
  return true;
}

bool CTable::bWriteCalculationRecord(CBinaryStream& stream) noexcept {
  const uint32_t recordAt = stream.nPosition() + 4;
  bool ok = bWriteInts(stream, {1, 0, 3});
  for (const STableCalculationRow& row : calculation)
    ok = stream.WriteInt32(1) && bWriteDescText(stream, row.caption) && stream.WriteInt32(4) && ok;
  const uint32_t end = stream.nPosition();
  return ok && stream.bSetPosition(recordAt) && stream.WriteInt32(end - recordAt) && stream.bSetPosition(end);
}

// A dialog-kind column is kept as an edit column: its record is read by a
// passing cell of the dialog kind, then what it left of the record is
// passed over.
bool CTable::bReadDialogColumn(CBinaryStream& stream, CTableColumn* column) noexcept {
  IFieldWindowPart* made = nullptr;
  nCreateObjectOfType(kDialogColumnType, &made);
  CField* passing = pFieldOfInterface(made);
  if (!passing) {
    if (made) made->Release();
    if (!bHasPendingError()) SetPendingError(kErrUnknownControlKind, kDialogColumnType);
    return false;
  }
  CField* own = column->pExchangeCell(passing, kDialogColumnType);
  column->ReadDescription(stream);
  column->pExchangeCell(own, CTableColumn::kEditCell);
  passing->nReleaseReference();
  if (bHasPendingError()) return false;
  SkipExtension(stream);
  if (bHasPendingError()) return false;
  if (!stream.bReadPastEnd()) return true;
  SetPendingError(kErrRecordOverrun, stream.nSize(), stream.nSize() + 1);
  return false;
}

// The stored columns, each made by its type and name and read by itself;
// the columns made at run time go first. A column of a kind the library
// cannot make is refused with its type.
bool CTable::ReadColumnsBlock(CBinaryStream& stream) noexcept {
  RemoveGeneratedColumns();
  const uint32_t count = stream.ReadInt32();
  if (stream.bReadPastEnd() || count > stream.nRemaining() / kSmallestColumnEntry) {
    SetPendingError(kErrRecordOverrun, stream.nRemaining(), count);
    return false;
  }
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t type = stream.ReadInt32();
    std::u16string name;
    if (!bReadDescText(stream, name) || stream.bReadPastEnd()) {
      SetPendingError(kErrRecordOverrun, stream.nPosition(), stream.nSize() + 1);
      return false;
    }
    const bool dialog = type == kDialogColumnType;
    CTableColumn* column = pCreateColumn(name, dialog ? CTableColumn::kEditCell : type);
    if (!column || !column->pCell()) {
      if (column) column->nReleaseReference();
      if (!bHasPendingError()) SetPendingError(kErrUnknownControlKind, type);
      return false;
    }
    AppendColumn(column);
    column->nReleaseReference();
    if (dialog) {
      if (!bReadDialogColumn(stream, column)) return false;
      continue;
    }
    column->ReadDescription(stream);
    if (bHasPendingError()) return false;
  }
  return true;
}

bool CTable::bWriteColumnList(CBinaryStream& stream) noexcept {
  bool ok = stream.WriteInt32(uint32_t(nCountStoredColumns()));
  for (CTableColumn* column : columns)
    if (!column->bIsGenerated())
      ok = stream.WriteInt32(column->nStoredType()) && bWriteDescText(stream, column->Name()) &&
           column->bWriteDescription(stream) && ok;
  return ok;
}

// Items 19 to 41; false when a version error stopped them.
bool CTable::bReadTableTail(CBinaryStream& stream, int32_t v, uint32_t blockEnd) noexcept {
  if (v < 616) return true;
  calculationRows = ReadInt(stream);
  bandSeparate = ReadInt(stream);
  if (calculationRows != 0 && !bReadCalculationRecord(stream)) return false;
  if (v >= 617) sortMenu = ReadInt(stream);
  if (v >= 618 && calculationRows == 0 && !bReadCalculationRecord(stream)) return false;
  if (v >= 619) rowResize = ReadInt(stream);
  if (v >= 620) horizontal = ReadInt(stream);
  if (v >= 622) stream.ReadInt32(), stream.ReadInt32();
  if (v >= 623) resizeOption = ReadInt(stream);
  if (v >= 624) saveState = ReadInt(stream);
  if (v >= 625) scrollOption = ReadInt(stream);
  if (v >= 626) stream.ReadInt32(), stream.ReadInt32();
  if (v >= 627) stream.ReadInt32(), stream.ReadInt32();
  for (int32_t from : {628, 629, 630})
    if (v >= from) stream.ReadInt32();
  if (v >= 631) extension = ReadInt(stream);
  if (v >= 631 && extension != 0) SkipExtension(stream);
  extension = 0;
  if (v >= 633) {
    textOption = ReadInt(stream);
    bReadDescText(stream, optionText);
  }
  if (v >= 634 && stream.ReadInt32() != 0) SkipExtension(stream);
  // The colour table is kept as it stands, to the block's end.
  if (v >= 635) {
    const uint32_t at = stream.nPosition();
    const uint32_t end = blockEnd > at && blockEnd <= stream.nSize() ? blockEnd : at + (stream.nRemaining() ? 1 : 0);
    colourTable.assign(end - at, 0);
    stream.ReadBytes(colourTable.data(), end - at);
  }
  return !stream.bReadPastEnd();
}

void CTable::ReadTablePart(CBinaryStream& stream) noexcept {
  int32_t v = 0;
  if (!bReadVersion(stream, kOldestVersion, kNewestVersion, &v)) return;
  storedSelectionMode = selectionMode = ReadInt(stream);
  addRowPlaceholder = ReadInt(stream);
  fillColumn = ReadInt(stream);
  keptOption = ReadInt(stream);
  if (v >= 606) rereadRecord = ReadInt(stream);
  if (v >= 607) enterKeyOption = ReadInt(stream);
  if (v >= 608) tableMenu = ReadInt(stream);
  if (v >= 609) stream.ReadInt32();
  if (v >= 610) writeOnLeave = ReadInt(stream);
  int32_t inputState = 0;
  if (v >= 612) {
    alwaysInput = ReadInt(stream);
    listInputOption = ReadInt(stream);
    secondInput = ReadInt(stream);
    inputState = ReadInt(stream);
    rowLineCount = ReadInt(stream);
    stream.ReadInt32();
  } else {
    alwaysInput = storedSelectionMode == 5 ? 1 : 0;
    storedSelectionMode = selectionMode = nLegacyMode(storedSelectionMode);
    listInputOption = secondInput = 0;
  }
  appearanceInput = inputState == 1 ? 0 : inputState == 2 ? 1 : (fillMode != kFillByProgram ? 1 : 0);
  if (!ReadColumnsBlock(stream)) return;
  uint32_t blockAt = 0, length = 0;
  if (v >= 615) {
    blockAt = stream.nPosition();
    length = stream.ReadInt32();
  }
  bReadTableTail(stream, v, length ? blockAt + length : 0);
  if (length != 0) EndRecord(stream, blockAt, length);
}

bool CTable::bWriteTablePart(CBinaryStream& stream) noexcept {
  bool ok = bWriteInts(stream, {kWrittenVersion, storedSelectionMode, addRowPlaceholder, fillColumn, keptOption,
                                rereadRecord, enterKeyOption, tableMenu, headerHeight, writeOnLeave, alwaysInput,
                                listInputOption, secondInput, appearanceInput ? 2 : 1, rowLineCount, 0});
  ok = bWriteColumnList(stream) && ok;
  const uint32_t blockAt = stream.nPosition();
  ok = bWriteInts(stream, {0, calculationRows, bandSeparate}) && ok;
  if (calculationRows != 0) ok = bWriteCalculationRecord(stream) && ok;
  ok = stream.WriteInt32(uint32_t(sortMenu)) && ok;
  if (calculationRows == 0) ok = bWriteCalculationRecord(stream) && ok;
  ok = bWriteInts(stream, {rowResize, horizontal, kOldHeaderWord, 0, resizeOption, saveState, scrollOption, 0, 0,
                           0, 0, 1, 0, 0, 0, textOption}) &&
       ok;
  ok = bWriteDescText(stream, optionText) && stream.WriteInt32(0) && ok;
  ok = stream.WriteBytes(colourTable.data(), uint32_t(colourTable.size())) && ok;
  const uint32_t end = stream.nPosition();
  return ok && stream.bSetPosition(blockAt) && stream.WriteInt32(end - blockAt) && stream.bSetPosition(end);
}
