// The language functions on a table's columns and view: sorting by column
// specifications or by every column, searching a column, the hit test of
// a point, moving a column, starting the edit of a cell, restoring the
// saved position and selection, scrolling a row to the top, and giving
// the columns their titles, widths and alignments from a text.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/component/FunctionRows.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fields/ControlTypes.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/text/CellTextRules.h"
#include "controls/windows/functions/FunctionCall.h"
#include "controls/windows/functions/ListFieldCalls.h"
#include "controls/windows/functions/TableFieldCalls.h"
#include "controls/windows/functions/ValueSignatures.h"
#include "controls/windows/functions/WindowLookup.h"
#include "platform/ui/Window.h"

namespace {

constexpr size_t kMostSortSpecs = 15, kMostTextSpecs = 16;

// A browsing table sorts on one column, through its browse key; other
// tables on every key, kept.
void SortTable(const CFunctionCall& call, CTable& table, const std::vector<CTable::SSortKey>& keys, bool oneOnly) {
  if (table.fillMode == CTable::kFillBrowse) {
    if (oneOnly && keys.size() > 1) return RaiseControlsError(call.pError(), kErrBrowsingSortColumns, table.pszGetName());
    return table.SortByColumn(keys[0].column, keys[0].ascending, 1);
  }
  table.SortRows(keys, CTable::kSortSaves | CTable::kSortKeepsKeys);
}

// Flag 0 forgets the table's sort, else the kept sort again or every
// column in the direction given.
void bTableSortAll(const CFunctionCall& call, CTable& table, int32_t flag, bool ascending) {
  table.SortAll(flag, ascending);
  call.ReturnBoolean(true);
}

// The name of a table with "+" or "-" before it, and the flag.
void bTableSortByName(const CFunctionCall& call, const std::u16string& name, int32_t flag) {
  const bool ascending = name.empty() || name[0] != u'-';
  auto* table = dynamic_cast<CTable*>(pFindFieldInCurrentWindow(WithoutDirection(name).c_str()));
  if (!table || !bIsTableKind(table)) {
    RaiseControlsError(call.pError(), kErrNotATable, name.c_str());
    return call.ReturnBoolean(false);
  }
  bTableSortAll(call, *table, flag, ascending);
}

// Tab-separated specifications whose first names a column; a whole text
// that names a table sorts it by the kept sort or every column.
void bTableSortByText(const CFunctionCall& call, const std::u16string& text) {
  if (bNamesTable(text)) return bTableSortByName(call, text, 1);
  std::vector<std::u16string> pieces;
  for (size_t start = 0; pieces.size() < kMostTextSpecs;) {
    const size_t end = text.find(u'\t', start);
    pieces.push_back(text.substr(start, end == std::u16string::npos ? end : end - start));
    if (end == std::u16string::npos) break;
    start = end + 1;
  }
  int32_t first = -1;
  CTable* table = pTableOfColumnName(call, pieces[0], &first);
  if (!table) return call.ReturnBoolean(false);
  std::vector<CTable::SSortKey> keys;
  for (const std::u16string& piece : pieces) {
    CTable::SSortKey key{};
    if (!bParseColumnSpec(*table, piece, &key.column, &key.ascending)) {
      RaiseControlsError(call.pError(), kErrUnknownColumn, piece.c_str(), table->pszGetName());
      return call.ReturnBoolean(false);
    }
    keys.push_back(key);
  }
  SortTable(call, *table, keys, false);
  call.ReturnBoolean(true);
}

// The table and up to 15 specifications, each a text.
void bTableSortByColumns(const CFunctionCall& call) {
  CTable* table = pResolveTableField(call);
  if (!table) return call.ReturnBoolean(false);
  std::vector<CTable::SSortKey> keys;
  for (uint32_t i = 1; i < call.nCount() && keys.size() < kMostSortSpecs; ++i) {
    const CTypedValue* given = call.pValue(i);
    if (!given || !tabletext::bIsTextType(given->nLowType())) {
      RaiseControlsError(call.pError(), kErrSortArgumentNotText, int32_t(i + 1));
      return call.ReturnBoolean(false);
    }
    const std::u16string spec = CTableColumn::TextOf(*given);
    CTable::SSortKey key{};
    if (!bParseColumnSpec(*table, spec, &key.column, &key.ascending)) {
      RaiseControlsError(call.pError(), kErrUnknownColumn, spec.c_str(), table->pszGetName());
      return call.ReturnBoolean(false);
    }
    keys.push_back(key);
  }
  if (!keys.empty()) SortTable(call, *table, keys, true);
  call.ReturnBoolean(true);
}

// One text: specifications or a table; a text and a number: a table and
// the sort-all flag; a table and texts: specifications.
void TableSort(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  try {
    if (call.nCount() < 2) return bTableSortByText(call, call.pszText(0));
    const CTypedValue* second = call.pValue(1);
    if (call.nCount() == 2 && second && tabletext::bIsNumberType(second->nLowType())) {
      int32_t flag = 0;
      CTypedValue copy(*second);
      copy.nGetInt32(&flag);
      return bTableSortByName(call, call.pszText(0), flag);
    }
    bTableSortByColumns(call);
  } catch (...) {
    call.ReturnBoolean(false);
  }
}

// The 1-based row found in a column, -1 for none.
void nTableSearchColumn(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  int32_t column = -1;
  CTable* table = pTableOfColumn(call, call.pszText(0), &column);
  const CTypedValue* value = call.pValue(1);
  if (!table || !value) return call.ReturnInteger(-1);
  const int32_t start = std::max(call.nInteger(3, 1) - 1, 0);
  const int32_t row = table->nFindInColumn(*value, column, nColumnSearchFlags(call.nInteger(2, 1)), start);
  call.ReturnInteger(row < 0 ? -1 : row + 1);
}

// A table or a hierarchical table (a table combo's drop-down too); 10010
// for another kind.
CTable* pOwnKindTable(const CFunctionCall& call) noexcept {
  CTable* table = pResolveTableField(call);
  if (!table || table->nGetControlType() == CTable::kControlType ||
      table->nGetControlType() == control_types::kHierarchicalTable)
    return table;
  RaiseControlsError(call.pError(), kErrNotATable, table->pszGetName());
  return nullptr;
}

// Mode 1 the 1-based row under the point, 2 its column, 3 the column's
// name; bit 0x10000 for a point on the screen.
void vTableHitTest(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CTable* table = pOwnKindTable(call);
  CTypedValue result;
  if (!table) {
    result.SetInt32(0);
    return call.ReturnValue(result);
  }
  const uint32_t mode = uint32_t(call.nInteger(1));
  platform::ui::Point point{call.nInteger(2), call.nInteger(3)};
  if ((mode & 0x10000) && table->hWnd()) platform::ui::ScreenToClient(table->hWnd(), &point);
  const int32_t row = table->nRowAtPoint(point.x, point.y);
  const int32_t column = row < 0 ? -1 : table->nColumnAtX(table->horizontal ? point.y : point.x, row);
  switch (mode & 0xFFFF) {
    case 1: result.SetInt32(row < 0 ? -1 : row + 1); break;
    case 2: result.SetInt32(column < 0 ? -1 : column + 1); break;
    case 3: {
      const CTableColumn* own = table->pGetColumn(column);
      result.SetString(own ? own->Name().c_str() : u"");
      break;
    }
    default:
      RaiseControlsError(call.pError(), kErrBadWaitPolicy, int32_t(mode));
      result.SetString(u"");
  }
  call.ReturnValue(result);
}

// The column goes to the display position (1-based, clamped to the columns).
void TableMoveColumn(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CTable* table = pResolveTableField(call);
  if (!table) return;
  const int32_t source = table->nFindColumnIndex(call.pszText(1));
  if (source < 0) return RaiseControlsError(call.pError(), kErrUnknownColumn, call.pszText(1), table->pszGetName());
  const int32_t count = int32_t(table->displayOrder.size());
  if (count == 0) return;
  const int32_t position = std::clamp(call.nInteger(2) - 1, 0, count - 1);
  const int32_t target = table->displayOrder[size_t(position)];
  if (target != source) table->MoveColumnInOrder(target, source);
}

// Index 0 edits the column's cell of the current row; -1 with a text
// puts the text in the cell first.
void TableEditCell(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  int32_t column = -1;
  CTable* table = pTableOfColumn(call, call.pszText(0), &column);
  if (!table) return;
  if (call.nCount() > 2 && call.nInteger(1) == -1 && table->nGetCurrentRow() >= 0)
    table->bWriteCellText(column, table->nGetCurrentRow(), call.pszText(2));
  table->bStartEditAt(column, CTable::kByKey);
}

// The given saved text, else the table's last saved one; with neither a
// table that saves none raises 10421.
void TableRestoreState(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CTable* table = pOwnKindTable(call);
  if (!table) return;
  if (call.nCount() > 1) {
    table->bApplyPositionText(call.pszText(1), call.pError());
  } else if (!table->lastSavedState.empty()) {
    const std::u16string saved = table->lastSavedState;
    table->bApplyPositionText(saved, call.pError());
  } else if (!table->saveState) {
    RaiseControlsError(call.pError(), kErrNoSavedState, table->pszGetName());
  }
}

// The row becomes the first shown; past the end of a memory table, the last.
void TableScrollToRow(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CTable* table = pResolveTableField(call);
  if (!table) return;
  int32_t index = std::max(call.nInteger(1) - 1, 0);
  if (table->fillMode != CTable::kFillBrowse) {
    table->LoadRowsUpTo(0);
    index = std::min(index, std::max(table->nGetRowCount() - 1, 0));
  } else {
    table->LoadRowsUpTo(index);
  }
  table->nSetFirstVisibleRow(index);
}

// One text alone, or the table and from one to the most specifications.
namespace vs = value_signatures;
constexpr auto kSpecCounts = std::make_index_sequence<kMostSortSpecs>{};
constexpr auto kSortSignatures = vs::MakeAll<kSigBoolean, kSigText, 0, 1>(kSpecCounts);
constexpr auto kSortsBySpecs = vs::MakeSyntaxes<TableSort, kSortSignatures>(kSpecCounts);
constexpr uint32_t kSortText[] = {kSigBoolean, kSigText, 0};
constexpr auto kSorts = [] {
  std::array<ControlsSyntaxRow, kSortsBySpecs.size() + 1> rows{};
  rows[0] = {TableSort, kSortText};
  for (size_t i = 0; i < kSortsBySpecs.size(); ++i) rows[i + 1] = kSortsBySpecs[i];
  return rows;
}();

constexpr uint32_t kSearch[] = {kSigInteger, kSigText, kSigAnyValue, 0};
// A decimal number at the start of a text (spaces, a sign, then digits);
// 0 for none, held within the 32 bits.
int64_t nLeadingNumber(const std::u16string& text) noexcept {
  size_t at = text.find_first_not_of(u' ');
  if (at == std::u16string::npos) return 0;
  const bool negative = text[at] == u'-';
  if (negative || text[at] == u'+') ++at;
  int64_t value = 0;
  for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at)
    value = std::min<int64_t>(value * 10 + (text[at] - u'0'), INT32_MAX);
  return negative ? -value : value;
}

std::vector<std::u16string> Pieces(const std::u16string& text, std::u16string_view separator) {
  std::vector<std::u16string> pieces;
  size_t start = 0;
  for (size_t end; (end = text.find(separator, start)) != std::u16string::npos; start = end + separator.size())
    pieces.push_back(text.substr(start, end - start));
  pieces.push_back(text.substr(start));
  return pieces;
}

// Column i takes line i of the text (lines end with CR LF): its title,
// its width in widths of the letter "E" in the table's font, and its
// alignment ("G" left, "C" centred, "D" right), separated by tabs; a
// missing or empty line empties the title and makes the width 0 (or the
// column's minimum width).
void TableSetColumnsFromText(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CTable* table = pOwnKindTable(call);
  if (!table) return;
  const int64_t unit = table->nTextWidth(u"E");
  const std::vector<std::u16string> lines = Pieces(call.pszText(1), u"\r\n");
  for (int32_t c = 0; c < table->nColumnCount(); ++c) {
    CTableColumn* column = table->pGetColumn(c);
    const std::u16string line = size_t(c) < lines.size() ? lines[size_t(c)] : u"";
    const std::vector<std::u16string> pieces = Pieces(line, u"\t");
    column->SetTitle(pieces[0]);
    const int64_t width = line.empty() || pieces.size() < 2 ? 0 : nLeadingNumber(pieces[1]) * unit;
    if (line.empty() || pieces.size() >= 2)
      table->SetColumnWidth(c, int32_t(std::clamp<int64_t>(width, INT32_MIN, INT32_MAX)), false);
    const std::u16string alignment = pieces.size() >= 3 ? pieces[2] : u"";
    if (alignment == u"G" || alignment == u"C" || alignment == u"D")
      column->options[0] = alignment == u"G" ? 0 : alignment == u"C" ? 1 : 2;
  }
  table->InvalidateHeader();
  table->Invalidate(nullptr, 0);
}

constexpr uint32_t kSearchKind[] = {kSigInteger, kSigText, kSigAnyValue, kSigInteger, 0};
constexpr uint32_t kSearchFrom[] = {kSigInteger, kSigText, kSigAnyValue, kSigInteger, kSigInteger, 0};
constexpr ControlsSyntaxRow kSearches[] = {
    {nTableSearchColumn, kSearch}, {nTableSearchColumn, kSearchKind}, {nTableSearchColumn, kSearchFrom}};

constexpr uint32_t kHitTest[] = {kSigValue, kSigText, kSigInteger, kSigInteger, kSigInteger, 0};
constexpr ControlsSyntaxRow kHitTests[] = {{vTableHitTest, kHitTest}};

// The table makes its columns from the items of the data file or query
// named and browses it; only a table of type 9.
void TableBindToFile(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CTable* table = pResolveTableField(call);
  if (!table) return;
  if (table->nGetControlType() != CTable::kControlType)
    return RaiseControlsError(call.pError(), kErrNotATable, table->pszGetName());
  if (!table->bBindToDataSource(call.pszText(1), 0)) bTakePendingErrorInto(call.pError());
}

constexpr uint32_t kMoveColumn[] = {kSigNone, kSigText, kSigText, kSigInteger, 0};
constexpr ControlsSyntaxRow kMoveColumns[] = {{TableMoveColumn, kMoveColumn}};

constexpr uint32_t kEditColumn[] = {kSigNone, kSigText, 0};
constexpr uint32_t kEditIndex[] = {kSigNone, kSigText, kSigInteger, 0};
constexpr uint32_t kEditText[] = {kSigNone, kSigText, kSigInteger, kSigText, 0};
constexpr ControlsSyntaxRow kEdits[] = {
    {TableEditCell, kEditColumn}, {TableEditCell, kEditIndex}, {TableEditCell, kEditText}};

constexpr uint32_t kTable[] = {kSigNone, kSigText, 0};
constexpr uint32_t kTableText[] = {kSigNone, kSigText, kSigText, 0};
constexpr ControlsSyntaxRow kRestores[] = {{TableRestoreState, kTable}, {TableRestoreState, kTableText}};

constexpr uint32_t kTableRow[] = {kSigNone, kSigText, kSigInteger, 0};
constexpr ControlsSyntaxRow kScrolls[] = {{TableScrollToRow, kTableRow}};

constexpr ControlsSyntaxRow kColumnTexts[] = {{TableSetColumnsFromText, kTableText}};
constexpr ControlsSyntaxRow kBinds[] = {{TableBindToFile, kTableText}};

constexpr ControlsFunctionRow kRows[] = {
    {58, u"TableTrie", u"TableSort", kSorts},
    {72, u"TableCherche", u"TableSearch", kSearches},
    {95, u"TableInfoXY", u"TableHitTest", kHitTests},
    {146, u"TableDeplaceColonne", u"TableMoveColumn", kMoveColumns},
    {221, u"TableDebutSaisie", u"TableStartEdit", kEdits},
    {391, u"TableRestaurePositionEtSelection", u"TableRestorePositionAndSelection", kRestores},
    {79, u"TablePosition", u"TableScrollToRow", kScrolls},
    {81, u"TableColonnesDepuisTexte", u"TableColumnsFromText", kColumnTexts},
    {105, u"TableLieFichier", u"TableBindToFile", kBinds},
};

}  // namespace

std::span<const ControlsFunctionRow> TableColumnFunctionRows() noexcept { return kRows; }
