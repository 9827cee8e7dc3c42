// The language functions that add, insert, delete, count and select the
// rows of tables (and count and select those of lists, in the same
// elements' first forms).
#include <algorithm>
#include <array>
#include <utility>
#include <string>

#include "controls/lists/listbox/ListBox.h"
#include "controls/objectmodel/component/FunctionRows.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/tables/table/Table.h"
#include "controls/windows/functions/FunctionCall.h"
#include "controls/windows/functions/ListFieldCalls.h"
#include "controls/windows/functions/ValueSignatures.h"

namespace {

// Row -1 with several selected rows deletes them all, their errors
// dropped; with none selected nothing happens. A refused deletion of one
// row leaves its error to the program.
void TableDeleteRow(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CTable* table = pResolveTableField(call);
  const int32_t row = call.nInteger(1, -1);
  if (!table || (row == -1 && table->SelectedRows().empty())) return;
  if (row == -1 && table->SelectedRows().size() > 1) {
    table->DeleteSelectedRows();
    bTakePendingErrorInto(nullptr);
    return;
  }
  int32_t index = -1;
  if (bResolveRowIndex(call, *table, row, &index) && !table->bDeleteRow(index)) bTakePendingErrorInto(call.pError());
}

// A row from a tab-separated text (empty in the first form).
void bTableAddLine(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CTable* table = pResolveTableField(call);
  call.ReturnBoolean(table && table->nAddRowFromText(call.pszText(1), CTable::kAddSelectsFirst) >= 0);
}

// Row -1 (or none given) inserts before the current row, else appends.
void bTableInsertLine(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CTable* table = pResolveTableField(call);
  if (!table) return call.ReturnBoolean(false);
  const int32_t row = call.nInteger(2, -1);
  const int32_t current = table->nGetCurrentRow();
  const int32_t index = row != -1 ? std::max(row - 1, 0) : current >= 0 ? current : table->nGetRowCount();
  call.ReturnBoolean(table->nInsertRowFromText(call.pszText(1), index) >= 0);
}

void ListCount(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CListBox* list = pResolveListField(call);
  call.ReturnInteger(list ? list->nGetRowCount() : -1);
}

// Kind 1 every row (the rest loaded first), 2 the columns not made at run
// time, 3 the rows a page holds, 4 the rows shown; other kinds -1.
void nTableCount(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CTable* table = pResolveTableField(call);
  if (!table) return call.ReturnInteger(-1);
  switch (call.nInteger(1)) {
    case 1: table->LoadRowsUpTo(0); return call.ReturnInteger(table->nGetRowCount());
    case 2: return call.ReturnInteger(table->nCountStoredColumns());
    case 3: return call.ReturnInteger(table->nPageRows());
    case 4: return call.ReturnInteger(table->nVisibleRows());
    default: return call.ReturnInteger(-1);
  }
}

// The 1-based row of the n-th selected row of a table; 0 for a field that
// is not one. A third argument is refused with 10042 and -1.
void nTableSelectedRow(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CTable* table = pResolveTableField(call);
  if (!table) return call.ReturnInteger(0);
  if (call.nCount() > 2) {
    RaiseControlsError(call.pError(), kErrBadWaitPolicy, call.nInteger(2));
    return call.ReturnInteger(-1);
  }
  call.ReturnInteger(nSelectedRowNumber(*table, call.nInteger(1, 1)));
}

void TableSelectRow(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  if (CTable* table = pResolveTableField(call)) SelectRowAndMore(call, *table);
}

void TableUnselectRow(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  if (pResolveTableField(call)) ListUnselectRow(record, library, arguments);
}

constexpr uint32_t kTable[] = {kSigNone, kSigText, 0};
constexpr uint32_t kTableAndRow[] = {kSigNone, kSigText, kSigInteger, 0};
constexpr uint32_t kAddEmpty[] = {kSigBoolean, kSigText, 0};
constexpr uint32_t kAddText[] = {kSigBoolean, kSigText, kSigText, 0};
constexpr uint32_t kInsertAt[] = {kSigBoolean, kSigText, kSigText, kSigInteger, 0};
constexpr uint32_t kCount[] = {kSigInteger, kSigText, 0};
constexpr uint32_t kCountKind[] = {kSigInteger, kSigText, kSigInteger, 0};

constexpr ControlsSyntaxRow kDelete[] = {{TableDeleteRow, kTable}, {TableDeleteRow, kTableAndRow}};
constexpr ControlsSyntaxRow kAdd[] = {{bTableAddLine, kAddEmpty}, {bTableAddLine, kAddText}};
constexpr ControlsSyntaxRow kInsert[] = {{bTableInsertLine, kAddEmpty}, {bTableInsertLine, kAddText},
                                         {bTableInsertLine, kInsertAt}};
constexpr ControlsSyntaxRow kCounts[] = {{ListCount, kCount}, {nTableCount, kCountKind}};
constexpr uint32_t kRankExtra[] = {kSigInteger, kSigText, kSigInteger, kSigAnyValue, 0};
constexpr ControlsSyntaxRow kSelected[] = {
    {nListSelectedRow, kCountKind}, {nTableSelectedRow, kCountKind}, {nTableSelectedRow, kRankExtra}};
// The row and the further rows (none up to the most).
namespace vs = value_signatures;
constexpr auto kRowCounts = std::make_index_sequence<vs::kMostValues + 1>{};
constexpr auto kRowSignatures = vs::MakeAll<kSigNone, kSigText, kSigInteger, 0>(kRowCounts);
constexpr auto kSelectRows = vs::MakeSyntaxes<TableSelectRow, kRowSignatures>(kRowCounts);
constexpr auto kUnselect = vs::MakeSyntaxes<TableUnselectRow, kRowSignatures>(kRowCounts);
constexpr auto kSelect = [] {
  std::array<ControlsSyntaxRow, kSelectRows.size() + 1> rows{};
  rows[0] = {ListSelectAll, kTable};
  for (size_t i = 0; i < kSelectRows.size(); ++i) rows[i + 1] = kSelectRows[i];
  return rows;
}();

constexpr ControlsFunctionRow kRows[] = {
    {7, u"TableSupprime", u"TableDelete", kDelete},
    {20, u"TableAjouteLigne", u"bTableAddLine", kAdd},
    {144, u"TableInsereLigne", u"bTableInsertLine", kInsert},
    {23, u"ListeOccurrence", u"ListCount", kCounts},
    {24, u"ListeSelectionRang", u"ListSelectedRank", kSelected},
    {25, u"ListeSelectionneTout", u"ListSelectAll", kSelect},
    {26, u"TableDeselectionne", u"TableUnselectRow", kUnselect},
};

}  // namespace

std::span<const ControlsFunctionRow> TableFieldFunctionRows() noexcept { return kRows; }
