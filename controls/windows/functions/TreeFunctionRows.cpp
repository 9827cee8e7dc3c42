// The language functions on hierarchical tables: rows added under a
// parent (given by row or by a path of node texts), descendants deleted,
// children and parents walked, a node's state read, children sorted, and
// subtrees swapped and moved. Language rows count from 1; -1 is the
// current row.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "controls/objectmodel/component/FunctionRows.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/tree/HierarchicalTable.h"
#include "controls/tables/treeview/TreeViewTable.h"
#include "controls/windows/functions/FunctionCall.h"
#include "controls/tables/text/CellTextRules.h"
#include "controls/windows/functions/TableFieldCalls.h"
#include "controls/windows/functions/ValueSignatures.h"
#include "controls/windows/functions/WindowLookup.h"
#include "controls/windows/window/Window.h"

namespace {

using Tree = CHierarchicalTable;

constexpr int32_t kHasChildren = 13, kNoChildren = 14, kExpanded = 1, kCollapsed = 2;
constexpr int32_t kFirstChild = 4096, kNextChild = 4;
constexpr int32_t kAsChild = 1;
constexpr uint32_t kMostSortKeys = 15;

// The hierarchical table of that name (by default the first argument);
// 10300 with the first argument when none.
Tree* pResolveTree(const CFunctionCall& call, const char16_t* name = nullptr) noexcept {
  auto* tree = dynamic_cast<Tree*>(pFindFieldInCurrentWindow(name ? name : call.pszText(0)));
  if (!tree) RaiseControlsError(call.pError(), kErrNotATree, call.pszText(0));
  return tree;
}

// A row index from a language row (-1 the current one); -1 when absent.
int32_t nRowIndex(Tree& tree, int32_t row) noexcept {
  const int32_t index = row == -1 ? tree.nGetCurrentRow() : row - 1;
  return tree.nRowNode(index) ? index : -1;
}

// A row index from a path of node texts; 10301 when it names none.
int32_t nFindRowByPath(const CFunctionCall& call, Tree& tree, const std::u16string& path) noexcept {
  const int32_t row = tree.nFindPath(Tree::kTopLevel, path, tree.bNodesNamed());
  if (row < 0) RaiseControlsError(call.pError(), kErrTreeRowNotFound, tree.pszGetName());
  return row;
}

// An argument of any type at `index`: a text is a path, a number a
// language row.
constexpr uint8_t kFirstTextType = 16, kLastTextType = 23;
bool bTextArgument(const CFunctionCall& call, uint32_t index) noexcept {
  const CTypedValue* value = call.pValue(index);
  return value && value->nLowType() >= kFirstTextType && value->nLowType() <= kLastTextType;
}
std::u16string ValueText(const CFunctionCall& call, uint32_t index) noexcept {
  const CTypedValue* value = call.pValue(index);
  return value ? CTableColumn::TextOf(*value) : std::u16string();
}
int32_t nValueInteger(const CFunctionCall& call, uint32_t index, int32_t omitted) noexcept {
  const CTypedValue* value = call.pValue(index);
  int32_t number = omitted;
  if (value && !value->bIsEmpty() && value->nGetInt32(&number) != 0) number = omitted;
  return number;
}

// The cells of a new row: the arguments from `first` on, tab-separated.
std::u16string CellsFrom(const CFunctionCall& call, uint32_t first) noexcept {
  std::u16string cells;
  for (uint32_t at = first; at < call.nCount(); ++at) {
    if (at > first) cells += u'\t';
    if (const CTypedValue* value = call.pValue(at)) cells += CTableColumn::TextOf(*value);
  }
  return cells;
}

void ReturnNewRow(const CFunctionCall& call, int32_t row) { call.ReturnInteger(row >= 0 ? row + 1 : 0); }

// A parent given by a path of node texts: the top level for an empty path;
// false when the path names no row (10301 raised).
bool bParentFromPath(const CFunctionCall& call, Tree& tree, const std::u16string& path, int32_t* parent) noexcept {
  *parent = path.empty() ? Tree::kTopLevel : nFindRowByPath(call, tree, path);
  return path.empty() || *parent >= 0;
}

// A parent given by a path or by a language row (none below 1).
bool bParentArgument(const CFunctionCall& call, Tree& tree, uint32_t index, int32_t* parent) noexcept {
  if (bTextArgument(call, index)) return bParentFromPath(call, tree, ValueText(call, index), parent);
  const int32_t row = nValueInteger(call, index, 0);
  *parent = row > 0 ? row - 1 : Tree::kTopLevel;
  return true;
}

void nTreeAddRow(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  Tree* tree = pResolveTree(call);
  if (!tree) return call.ReturnInteger(-1);
  const int32_t parent = call.nInteger(1);
  if (parent > 0 && !tree->nRowNode(parent - 1)) {
    RaiseControlsError(call.pError(), kErrTreeRowNotFound, tree->pszGetName());
    return call.ReturnInteger(-1);
  }
  ReturnNewRow(call, tree->nInsertRow(CellsFrom(call, 2), parent > 0 ? parent - 1 : Tree::kTopLevel, -1));
}

void nTreeAddRowByPath(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  Tree* tree = pResolveTree(call);
  if (!tree) return call.ReturnInteger(-1);
  int32_t parent = Tree::kTopLevel;
  if (!bParentFromPath(call, *tree, call.pszText(1), &parent)) return call.ReturnInteger(-1);
  ReturnNewRow(call, tree->nInsertRow(CellsFrom(call, 2), parent, -1));
}

// The parent by path, or by row: -1 the current row, else the row count
// when none is current; the child position counts from 1 (0: last).
void nTreeInsertRow(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  Tree* tree = pResolveTree(call);
  if (!tree) return call.ReturnInteger(-1);
  int32_t parent = Tree::kTopLevel;
  if (bTextArgument(call, 1)) {
    if (!bParentFromPath(call, *tree, ValueText(call, 1), &parent)) return call.ReturnInteger(-1);
  } else {
    int32_t row = nValueInteger(call, 1, -1);
    const int32_t current = tree->nGetCurrentRow();
    if (row == -1) row = current >= 0 ? current + 1 : tree->nGetRowCount();
    parent = std::max(row - 1, int32_t(Tree::kTopLevel));
  }
  const int32_t row = tree->nInsertRow(CellsFrom(call, 3), parent, std::max(call.nInteger(2) - 1, -1));
  call.ReturnInteger(row >= 0 ? row + 1 : -1);
}

std::vector<std::u16string> TabPieces(const std::u16string& text) {
  std::vector<std::u16string> pieces;
  size_t start = 0;
  for (size_t tab = text.find(u'\t'); tab != std::u16string::npos; tab = text.find(u'\t', start)) {
    pieces.push_back(text.substr(start, tab - start));
    start = tab + 1;
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

// A row under a parent row (0: the top level) whose named columns
// ("+" or "-" before a name gives its order) take the values' pieces;
// kind 0 appends it, kinds 1 to 3 place it among the parent's children in
// the order of those columns. The new 1-based row, -1 when not added.
void nTreeAddRowsFromText(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  constexpr uint32_t kMostColumns = 16, kArgumentCount = 5, kValuesArgument = 5;
  Tree* tree = pResolveTree(call);
  if (!tree) return call.ReturnInteger(-1);
  const int32_t kind = call.nInteger(2);
  if (kind < 0 || kind > 3) {
    RaiseControlsError(call.pError(), kErrBadWaitPolicy, kind);
    return call.ReturnInteger(-1);
  }
  const int32_t parentRow = call.nInteger(1);
  const int32_t parent = parentRow > 0 ? parentRow - 1 : Tree::kTopLevel;
  if (parent != Tree::kTopLevel && !tree->nRowNode(parent)) {
    RaiseControlsError(call.pError(), kErrTreeRowNotFound, tree->pszGetName());
    return call.ReturnInteger(-1);
  }
  try {
    const std::vector<std::u16string> names = TabPieces(call.pszText(3)), values = TabPieces(call.pszText(4));
    std::vector<std::u16string> cells(size_t(std::max(tree->nColumnCount(), 1)));
    CTable::RowValues keyed(cells.size());
    std::vector<CTable::SSortKey> keys;
    for (size_t i = 0; i < names.size() && i < kMostColumns; ++i) {
      CTable::SSortKey key{};
      if (i >= values.size() || !bParseColumnSpec(*tree, names[i], &key.column, &key.ascending)) break;
      cells[size_t(key.column)] = values[i];
      keyed[size_t(key.column)].SetString(values[i].c_str());
      keys.push_back(key);
    }
    if (keys.empty() || keys.size() < std::min<size_t>(names.size(), kMostColumns)) {
      RaiseControlsError(call.pError(), kErrMissingArgument, kArgumentCount, kValuesArgument);
      return call.ReturnInteger(-1);
    }
    std::u16string line;
    for (size_t c = 0; c < cells.size(); ++c) line += (c ? u"\t" : u"") + cells[c];
    const int32_t place = kind == 0 ? -1 : tree->nSortedChildPlace(parent, keys, keyed);
    const int32_t row = tree->nInsertRow(line, parent, place);
    call.ReturnInteger(row >= 0 ? row + 1 : -1);
  } catch (...) {
    call.ReturnInteger(-1);
  }
}

// The descendants go from the last one back; the first refusal stops.
void TreeDeleteDescendants(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  Tree* tree = pResolveTree(call);
  if (!tree) return;
  const int32_t row = bTextArgument(call, 1)
                          ? tree->nFindText(ValueText(call, 1), tree->treeColumn,
                                            Tree::kFindAllRows | Tree::kCompareEqual, 0, Tree::kTopLevel)
                          : nRowIndex(*tree, nValueInteger(call, 1, -1));
  if (row < 0) return;
  for (int32_t last = row + tree->nDescendantCount(row); last > row; --last)
    if (!tree->bDeleteRow(last)) return;
}

void nTreeHasChildren(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  Tree* tree = pResolveTree(call);
  const int32_t row = tree ? nRowIndex(*tree, call.nInteger(1, -1)) : -1;
  call.ReturnInteger(row < 0 ? -1 : tree->bHasChildren(row) ? kHasChildren : kNoChildren);
}

void nTreeExpandedState(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  Tree* tree = pResolveTree(call);
  const int32_t row = tree ? nRowIndex(*tree, call.nInteger(1, -1)) : -1;
  if (auto* view = dynamic_cast<CTreeViewTable*>(tree); view && row >= 0) return call.ReturnInteger(view->nNodeState(row));
  call.ReturnInteger(row < 0 ? -1 : tree->bIsExpanded(row) ? kExpanded : kCollapsed);
}

// Mode 4096 gives the first child, 4 the one after the child given last
// for that parent; any other mode raises 10042.
void nChildRow(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  Tree* tree = pResolveTree(call);
  if (!tree) return call.ReturnInteger(-1);
  int32_t parent = Tree::kTopLevel;
  if (!bParentArgument(call, *tree, 1, &parent)) return call.ReturnInteger(-1);
  const int32_t mode = call.nInteger(2);
  if (mode != kFirstChild && mode != kNextChild) {
    RaiseControlsError(call.pError(), kErrBadWaitPolicy, mode);
    return call.ReturnInteger(-1);
  }
  int32_t index = 0;
  auto held = tree->childCursor.begin();
  for (; held != tree->childCursor.end() && held->first != parent; ++held) {}
  if (mode == kNextChild && held != tree->childCursor.end()) index = held->second + 1;
  if (held != tree->childCursor.end()) held->second = index;
  else tree->childCursor.push_back({parent, index});
  const int32_t child = tree->nChildRow(parent, index);
  call.ReturnInteger(child >= 0 ? child + 1 : -1);
}

void nParentRow(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  Tree* tree = pResolveTree(call);
  const int32_t row = tree ? nRowIndex(*tree, call.nInteger(1, -1)) : -1;
  if (row < 0) return call.ReturnInteger(-1);
  const int32_t parent = tree->nParentRow(row);
  call.ReturnInteger(parent >= 0 ? parent + 1 : 0);
}

// A column specification: the column's name, "+" or "-" before it for the
// direction; 10028 for a name the table has not.
bool bParseColumnSpec(const CFunctionCall& call, Tree& tree, const std::u16string& spec, Tree::SSortKey* key) noexcept {
  if (bParseColumnSpec(tree, spec, &key->column, &key->ascending)) return true;
  RaiseControlsError(call.pError(), kErrUnknownColumn, spec.c_str(), tree.pszGetName());
  return false;
}

// Tab-separated specifications (at most 16) as sort keys; false with
// 10028 for a piece that names no column.
bool bKeysFromText(const CFunctionCall& call, Tree& tree, const std::u16string& text,
                   std::vector<Tree::SSortKey>* keys) {
  constexpr size_t kMostTextSpecs = 16;
  std::vector<std::u16string> pieces = TabPieces(text);
  pieces.resize(std::min(pieces.size(), kMostTextSpecs));
  for (const std::u16string& piece : pieces)
    if (!bParseColumnSpec(call, tree, piece, &keys->emplace_back())) return false;
  return true;
}

// One specification per argument from the third on (at most 15), each a
// text (10030 for another value); one text alone may hold several
// separated by tabs.
bool bSortKeys(const CFunctionCall& call, Tree& tree, std::vector<Tree::SSortKey>* keys) {
  constexpr uint32_t kFirstSpec = 2;
  if (call.nCount() == kFirstSpec + 1 && bTextArgument(call, kFirstSpec))
    return bKeysFromText(call, tree, ValueText(call, kFirstSpec), keys);
  for (uint32_t at = kFirstSpec; at < call.nCount() && keys->size() < kMostSortKeys; ++at) {
    if (!bTextArgument(call, at)) {
      RaiseControlsError(call.pError(), kErrSortArgumentNotText, int32_t(at + 1));
      return false;
    }
    if (!bParseColumnSpec(call, tree, ValueText(call, at), &keys->emplace_back())) return false;
  }
  return true;
}

// The parent's children sorted by column specifications; or, with a
// sort flag after the parent, as the table sorts every column: flag 0
// forgets the sort, another sorts the children by the kept sort or by
// every column in the direction that "+" or "-" before the table's name
// gives.
void bTreeSortChildren(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  const std::u16string name = call.pszText(0);
  const CTypedValue* flagged = call.nCount() == 3 ? call.pValue(2) : nullptr;
  const bool byFlag = flagged && tabletext::bIsNumberType(flagged->nLowType());
  Tree* tree = pResolveTree(call, (byFlag ? WithoutDirection(name) : name).c_str());
  if (!tree) return call.ReturnBoolean(false);
  int32_t parent = Tree::kTopLevel;
  if (bTextArgument(call, 1)) {
    if (!bParentFromPath(call, *tree, ValueText(call, 1), &parent)) return call.ReturnBoolean(false);
  } else if (const int32_t row = nValueInteger(call, 1, 0); row > 0) {
    if ((parent = nRowIndex(*tree, row)) < 0) {
      RaiseControlsError(call.pError(), kErrTreeRowNotFound, tree->pszGetName());
      return call.ReturnBoolean(false);
    }
  }
  try {
    std::vector<Tree::SSortKey> keys;
    if (byFlag) {
      if (nValueInteger(call, 2, 0) == 0) {
        tree->SortAll(0, true);
        return call.ReturnBoolean(true);
      }
      keys = tree->SortAllKeys(name.empty() || name[0] != u'-');
    } else if (!bSortKeys(call, *tree, &keys)) {
      return call.ReturnBoolean(false);
    }
    tree->SortChildren(keys, parent, false);
    tree->RefreshTree();
    call.ReturnBoolean(true);
  } catch (...) {
    call.ReturnBoolean(false);
  }
}

// A row argument as a row index: a path, or a language row; 10647 with
// the row for a number below 1.
int32_t nRowOrPath(const CFunctionCall& call, Tree& tree, uint32_t index) noexcept {
  if (bTextArgument(call, index)) return nFindRowByPath(call, tree, ValueText(call, index));
  return nValueInteger(call, index, 0) - 1;
}

void bTreeSwapRows(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  Tree* tree = pResolveTree(call);
  if (!tree) return call.ReturnBoolean(false);
  const int32_t a = nRowOrPath(call, *tree, 1), b = nRowOrPath(call, *tree, 2);
  if (a < 0 || b < 0) {
    if (!bTextArgument(call, a < 0 ? 1 : 2)) RaiseControlsError(call.pError(), kErrInvalidTreeRow, (a < 0 ? a : b) + 1);
    return call.ReturnBoolean(false);
  }
  call.ReturnBoolean(a == b || tree->SwapRows(a, b, call.pError()));
}

// Placement 1 makes the row the target's first child, any other its next
// sibling; a target of 0 (or an empty path) moves it to the first row.
void nTreeMoveRow(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  Tree* tree = pResolveTree(call);
  if (!tree) return call.ReturnInteger(-1);
  const int32_t row = nRowOrPath(call, *tree, 1);
  if (row < 0 && bTextArgument(call, 1)) return call.ReturnInteger(-1);
  const bool emptyPath = bTextArgument(call, 2) && ValueText(call, 2).empty();
  const int32_t target = emptyPath ? -1 : nRowOrPath(call, *tree, 2);
  if (target < 0 && bTextArgument(call, 2) && !emptyPath) return call.ReturnInteger(-1);
  const int32_t moved = tree->MoveRow(row, target, call.nInteger(3) == kAsChild, call.pError());
  call.ReturnInteger(moved >= 0 ? moved + 1 : -1);
}

// The hierarchical table of the current window holding the named column;
// 10300 with the name when the column's table is none (or no table has it).
Tree* pResolveTreeOfColumn(const CFunctionCall& call, int32_t* column) noexcept {
  const char16_t* name = call.pszText(0);
  auto* tree = dynamic_cast<Tree*>(pFindTableOfColumn(name ? name : u"", column));
  if (!tree) RaiseControlsError(call.pError(), kErrNotATree, name);
  return tree;
}

// The column's value among the children of a parent (row or path; none
// searches every row) from its start-th child (counted from 1).
void nTreeSearchColumn(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  int32_t column = -1;
  Tree* tree = pResolveTreeOfColumn(call, &column);
  if (!tree) return call.ReturnInteger(-1);
  const bool exact = call.nCount() < 3 || call.bBoolean(2);
  int32_t parent = Tree::kTopLevel;
  if (!bParentArgument(call, *tree, 3, &parent)) return call.ReturnInteger(-1);
  const int32_t start = std::max(call.nInteger(4, 1), 1);
  int32_t from = start - 1;
  if (parent != Tree::kTopLevel) {
    from = tree->nChildRow(parent, start - 1);
    if (from < 0) return call.ReturnInteger(-1);
  }
  const uint32_t comparison = exact ? Tree::kCompareEqual : Tree::kCompareStarts;
  const CTypedValue* value = call.pValue(1);
  const int32_t row = value ? tree->nFindValue(*value, column, comparison, from, parent) : -1;
  call.ReturnInteger(row >= 0 ? row + 1 : -1);
}

constexpr uint32_t kAddByRow1[] = {kSigInteger, kSigText, kSigInteger, kSigAnyValue, 0};
constexpr uint32_t kAddByRow2[] = {kSigInteger, kSigText, kSigInteger, kSigAnyValue, kSigAnyValue, 0};
constexpr uint32_t kAddByRow3[] = {kSigInteger, kSigText, kSigInteger, kSigAnyValue, kSigAnyValue, kSigAnyValue, 0};
constexpr uint32_t kAddByPath1[] = {kSigInteger, kSigText, kSigText, kSigAnyValue, 0};
constexpr uint32_t kAddByPath2[] = {kSigInteger, kSigText, kSigText, kSigAnyValue, kSigAnyValue, 0};
constexpr uint32_t kAddByPath3[] = {kSigInteger, kSigText, kSigText, kSigAnyValue, kSigAnyValue, kSigAnyValue, 0};
constexpr uint32_t kInsert1[] = {kSigInteger, kSigText, kSigAnyValue, kSigInteger, kSigAnyValue, 0};
constexpr uint32_t kInsert2[] = {kSigInteger, kSigText, kSigAnyValue, kSigInteger, kSigAnyValue, kSigAnyValue, 0};
constexpr uint32_t kInsert3[] = {kSigInteger, kSigText, kSigAnyValue, kSigInteger,
                                 kSigAnyValue, kSigAnyValue, kSigAnyValue, 0};
constexpr uint32_t kTableAndRowOrText[] = {kSigNone, kSigText, kSigAnyValue, 0};
constexpr uint32_t kStateOfCurrent[] = {kSigInteger, kSigText, 0};
constexpr uint32_t kStateOfRow[] = {kSigInteger, kSigText, kSigInteger, 0};
constexpr uint32_t kChild[] = {kSigInteger, kSigText, kSigAnyValue, kSigInteger, 0};
constexpr uint32_t kSwap[] = {kSigBoolean, kSigText, kSigAnyValue, kSigAnyValue, 0};
constexpr uint32_t kMove[] = {kSigInteger, kSigText, kSigAnyValue, kSigAnyValue, kSigInteger, 0};

constexpr ControlsSyntaxRow kAddRow[] = {{nTreeAddRow, kAddByRow1},        {nTreeAddRow, kAddByRow2},
                                         {nTreeAddRow, kAddByRow3},        {nTreeAddRowByPath, kAddByPath1},
                                         {nTreeAddRowByPath, kAddByPath2}, {nTreeAddRowByPath, kAddByPath3}};
constexpr ControlsSyntaxRow kInsertRow[] = {
    {nTreeInsertRow, kInsert1}, {nTreeInsertRow, kInsert2}, {nTreeInsertRow, kInsert3}};
constexpr ControlsSyntaxRow kDeleteDescendants[] = {{TreeDeleteDescendants, kTableAndRowOrText}};
constexpr ControlsSyntaxRow kHasChildrenRows[] = {{nTreeHasChildren, kStateOfCurrent}, {nTreeHasChildren, kStateOfRow}};
constexpr ControlsSyntaxRow kExpandedRows[] = {{nTreeExpandedState, kStateOfCurrent},
                                               {nTreeExpandedState, kStateOfRow}};
constexpr ControlsSyntaxRow kChildRows[] = {{nChildRow, kChild}};
constexpr ControlsSyntaxRow kParentRows[] = {{nParentRow, kStateOfCurrent}, {nParentRow, kStateOfRow}};
constexpr uint32_t kSearch[] = {kSigInteger, kSigText, kSigAnyValue, 0};
constexpr uint32_t kSearchExact[] = {kSigInteger, kSigText, kSigAnyValue, kSigBoolean, 0};
constexpr uint32_t kSearchUnder[] = {kSigInteger, kSigText, kSigAnyValue, kSigBoolean, kSigAnyValue, 0};
constexpr uint32_t kSearchFrom[] = {kSigInteger, kSigText, kSigAnyValue, kSigBoolean, kSigAnyValue, kSigInteger, 0};
constexpr ControlsSyntaxRow kSearchRows[] = {{nTreeSearchColumn, kSearch},
                                             {nTreeSearchColumn, kSearchExact},
                                             {nTreeSearchColumn, kSearchUnder},
                                             {nTreeSearchColumn, kSearchFrom}};
// The table, the parent, then from one to the most specifications.
namespace vs = value_signatures;
constexpr auto kSpecCounts = std::make_index_sequence<kMostSortKeys>{};
constexpr auto kSortSignatures = vs::MakeAll<kSigBoolean, kSigText, kSigAnyValue, 1>(kSpecCounts);
constexpr auto kSortRows = vs::MakeSyntaxes<bTreeSortChildren, kSortSignatures>(kSpecCounts);
constexpr ControlsSyntaxRow kSwapRows[] = {{bTreeSwapRows, kSwap}};
constexpr ControlsSyntaxRow kMoveRows[] = {{nTreeMoveRow, kMove}};
constexpr uint32_t kRowsFromText[] = {kSigInteger, kSigText, kSigInteger, kSigInteger, kSigText, kSigText, 0};
constexpr ControlsSyntaxRow kRowsFromTexts[] = {{nTreeAddRowsFromText, kRowsFromText}};

constexpr ControlsFunctionRow kRows[] = {
    {306, u"ArbreAjoute", u"nTreeAddRow", kAddRow},
    {307, u"ArbreInsere", u"nTreeInsertRow", kInsertRow},
    {314, u"ArbreSupprimeFils", u"TreeDeleteDescendants", kDeleteDescendants},
    {320, u"ArbreADesFils", u"nTreeHasChildren", kHasChildrenRows},
    {321, u"ArbreFils", u"nChildRow", kChildRows},
    {322, u"ArbreParent", u"nParentRow", kParentRows},
    {324, u"ArbreEtat", u"nTreeExpandedState", kExpandedRows},
    {325, u"ArbreTrie", u"bTreeSortChildren", kSortRows},
    {333, u"ArbreCherche", u"nTreeSearchColumn", kSearchRows},
    {546, u"ArbreEchange", u"bTreeSwapRows", kSwapRows},
    {547, u"ArbreDeplace", u"nTreeMoveRow", kMoveRows},
    {581, u"ArbreAjouteDepuisTexte", u"nTreeAddRowsFromText", kRowsFromTexts},
};

}  // namespace

std::span<const ControlsFunctionRow> TreeTableFunctionRows() noexcept { return kRows; }
