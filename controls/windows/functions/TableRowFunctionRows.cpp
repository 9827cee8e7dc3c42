// The language functions that add, insert and replace a table's rows from
// one argument per column, that replace a row or one cell from a
// tab-separated text, that move a row, that make a selected row of a
// table linked to a data file its current row, and that answer the record
// number of its current row.
#include <algorithm>
#include <array>
#include <utility>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/component/FunctionRows.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fields/ControlTypes.h"
#include "controls/windows/functions/FunctionCall.h"
#include "controls/windows/functions/ListFieldCalls.h"
#include "controls/windows/functions/RowMoves.h"
#include "controls/windows/functions/TableFieldCalls.h"
#include "controls/windows/functions/ValueSignatures.h"

namespace {

// The row index of a language row for an insertion: -1 the current row,
// or the end when there is none.
int32_t nInsertionIndex(CTable& table, int32_t row) noexcept {
  if (row != -1) return std::max(row - 1, 0);
  const int32_t current = table.nGetCurrentRow();
  return current >= 0 ? current : table.nGetRowCount();
}

// The new row's 1-based number, 0 when it was not added.
void nTableAddRowFromArguments(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CTable* table = pResolveTableField(call);
  CTable::RowValues values;
  if (!table || !bReadColumnArguments(call, *table, 1, &values)) return call.ReturnInteger(0);
  // The new row of a table showing its file takes the focus once the
  // result is given: the selection's event code may run meanwhile.
  const int32_t row = table->nAddRow(std::move(values), CTable::kAddKeepsFocus | CTable::kAddSelectsFirst);
  call.ReturnInteger(row + 1);
  if (row >= 0 && (table->bIsRowBeingAdded(row) || table->fillMode == CTable::kFillMemory)) table->FocusNewRow(row);
}

void TableInsertRowFromArguments(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CTable* table = pResolveTableField(call);
  CTable::RowValues values;
  if (!table || !bReadColumnArguments(call, *table, 2, &values)) return;
  table->nInsertRow(std::move(values), nInsertionIndex(*table, call.nInteger(1, -1)), 0);
  bTakePendingErrorInto(call.pError());
}

// A row that does not exist changes nothing, silently.
void TableModifyRowFromArguments(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CTable* table = pResolveTableField(call);
  if (!table) return;
  const int32_t row = call.nInteger(1, -1);
  const int32_t index = row == -1 ? table->nGetCurrentRow() : row - 1;
  CTable::RowValues values;
  if (index < 0 || index >= table->nGetRowCount() || !bReadColumnArguments(call, *table, 2, &values)) return;
  table->nModifyRow(values, index);
}

// A column names one cell of the row; a table the whole row.
void bTableModifyLine(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  const char16_t* name = call.pszText(0);
  const std::u16string text = call.pszText(1);
  const int32_t row = call.nInteger(2, -1);
  int32_t index = -1, column = -1;
  if (CTable* table = pFindTableOfColumn(name, &column)) {
    if (bResolveRowIndex(call, *table, row, &index)) table->bWriteCellText(column, index, text);
    return;
  }
  CTable* table = pResolveTableField(call);
  if (table && bResolveRowIndex(call, *table, row, &index)) table->nModifyRowText(text, index);
}

// Only a table or a repeater the program fills moves its rows.
CTable* pMovableRows(const CFunctionCall& call) noexcept {
  CTable* table = pResolveTableField(call);
  if (table && table->nGetControlType() != CTable::kControlType && table->nGetControlType() != control_types::kRepeater) {
    RaiseControlsError(call.pError(), kErrNotATable, table->pszGetName());
    return nullptr;
  }
  return table && !bRefuseBrowsingList(call, *table) ? table : nullptr;
}

void nTableMoveRow(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CTable* table = pMovableRows(call);
  int32_t from = -1, to = -1;
  if (!table || !bResolveMoveRows(call, *table, &from, &to)) return call.ReturnInteger(0);
  call.ReturnInteger(std::max(nListMoveOrSwap(call, *table, from, to, uint32_t(call.nInteger(3))), 0));
}

void nTableMoveRowTo(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CTable* table = pMovableRows(call);
  int32_t from = -1, to = -1;
  if (!table || !bResolveMoveRowTo(call, *table, &from, &to)) return call.ReturnInteger(0);
  call.ReturnInteger(std::max(nListMoveOrSwap(call, *table, from, to, uint32_t(call.nInteger(3))), 0));
}

// The n-th selected row of a table linked to a data file becomes its
// current row, its record the file's current one.
void TableSelectedToCurrent(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CTable* table = pResolveTableField(call);
  if (!table) return;
  if (table->fillMode != CTable::kFillBrowse && table->fillMode != CTable::kFillMemory)
    return RaiseFieldError(call, *table, kErrBrowsingList);
  const int32_t rank = call.nInteger(1);
  const int32_t selected = int32_t(table->SelectedRows().size());
  if (rank < 1 || rank > selected) return RaiseControlsError(call.pError(), kErrBadSelectedRank, rank, selected);
  const int32_t row = table->nGetSelectedRowInOrder(rank - 1);
  table->SetCurrentRow(row);
  table->bReadRow(row, 0);
}

// The current row's record number as a 64-bit integer; 0 for a table the
// program fills, without a current row or for a row without a record.
void wTableRecordNumber(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CTable* table = pResolveTableField(call);
  CTypedValue number;
  number.SetInt64(table ? table->llRecordNumberOfRow(table->nGetCurrentRow()) : 0);
  call.ReturnValue(number);
}

// The table (and a row), then from none to the most values.
namespace vs = value_signatures;
constexpr auto kCounts = std::make_index_sequence<vs::kMostValues + 1>{};
constexpr auto kAddSignatures = vs::MakeAll<kSigInteger, kSigText, 0, 0>(kCounts);
constexpr auto kRowSignatures = vs::MakeAll<kSigNone, kSigText, kSigInteger, 0>(kCounts);
constexpr uint32_t kTable[] = {kSigNone, kSigText, 0};

constexpr auto kAdd = vs::MakeSyntaxes<nTableAddRowFromArguments, kAddSignatures>(kCounts);
constexpr auto kModify = vs::MakeSyntaxes<TableModifyRowFromArguments, kRowSignatures>(kCounts);
// The insertion's first form takes the table alone.
constexpr auto kInsertWithRow = vs::MakeSyntaxes<TableInsertRowFromArguments, kRowSignatures>(kCounts);
constexpr auto kInsert = [] {
  std::array<ControlsSyntaxRow, kInsertWithRow.size() + 1> rows{};
  rows[0] = {TableInsertRowFromArguments, kTable};
  for (size_t i = 0; i < kInsertWithRow.size(); ++i) rows[i + 1] = kInsertWithRow[i];
  return rows;
}();

constexpr uint32_t kModifyLine[] = {kSigNone, kSigText, kSigText, 0};
constexpr uint32_t kModifyLineAt[] = {kSigNone, kSigText, kSigText, kSigInteger, 0};
constexpr ControlsSyntaxRow kModifyLines[] = {{bTableModifyLine, kModifyLine}, {bTableModifyLine, kModifyLineAt}};

constexpr uint32_t kMove[] = {kSigInteger, kSigText, kSigInteger, kSigInteger, 0};
constexpr uint32_t kMoveMode[] = {kSigInteger, kSigText, kSigInteger, kSigInteger, kSigInteger, 0};
constexpr uint32_t kMoveTo[] = {kSigInteger, kSigText, kSigInteger, kSigText, 0};
constexpr uint32_t kMoveToMode[] = {kSigInteger, kSigText, kSigInteger, kSigText, kSigInteger, 0};
constexpr ControlsSyntaxRow kMoves[] = {
    {nTableMoveRow, kMove}, {nTableMoveRow, kMoveMode}, {nTableMoveRowTo, kMoveTo}, {nTableMoveRowTo, kMoveToMode}};
constexpr uint32_t kRank[] = {kSigNone, kSigText, kSigInteger, 0};
constexpr ControlsSyntaxRow kToCurrent[] = {{TableSelectedToCurrent, kRank}};
constexpr uint32_t kRecordNumber[] = {kSigValue, kSigText, 0};
constexpr ControlsSyntaxRow kRecordNumbers[] = {{wTableRecordNumber, kRecordNumber}};

constexpr ControlsFunctionRow kRows[] = {
    {38, u"TableAjoute", u"TableAdd", kAdd},
    {76, u"TableInsere", u"TableInsert", kInsert},
    {94, u"TableModifie", u"TableModify", kModify},
    {145, u"TableModifieLigne", u"TableModifyLine", kModifyLines},
    {358, u"TableDeplaceLigne", u"TableMoveRow", kMoves},
    {257, u"TableSelectVersCourant", u"TableSelectedToCurrent", kToCurrent},
    {78, u"TableEnregistrement", u"TableRecordNumber", kRecordNumbers},
};

}  // namespace

std::span<const ControlsFunctionRow> TableRowFunctionRows() noexcept { return kRows; }
