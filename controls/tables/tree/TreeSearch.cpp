// Searching the hierarchical table: a column's text or value from a start
// row, among one node's children or every row, rows named by a path of
// node texts separated by tabs, the first-letter search of a typed
// character, and the place of new values among children kept sorted.
#include <algorithm>
#include <string>
#include <vector>

#include "controls/appearance/markup/CaptionRenderer.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/text/CellTextRules.h"
#include "controls/tables/tree/HierarchicalTable.h"

namespace {

using Tree = CHierarchicalTable;
constexpr uint32_t kOwnFlags = Tree::kFindAllRows | Tree::kFindSkipCollapsed | Tree::kFindComboText | Tree::kFindPlainText;
static_assert(Tree::kCompareStarts == tabletext::kMatchStarts && Tree::kCompareEqual == tabletext::kMatchEqual &&
              Tree::kCompareAtOrPast == CTable::kMatchAtOrPast &&
              Tree::kCompareStartsExactCase == tabletext::kMatchStartsExactCase);
constexpr size_t kMostMarkupText = 4096;

bool bKnownComparison(uint32_t comparison) {
  return comparison == Tree::kCompareStarts || comparison == Tree::kCompareEqual ||
         comparison == Tree::kCompareAtOrPast || comparison == Tree::kCompareStartsExactCase;
}

// A text as a search compares it: caption markup as its plain text when
// asked, leading blanks off.
std::u16string Compared(const std::u16string& text, uint32_t flags) {
  if ((flags & Tree::kFindPlainText) && text.find(kMarkupEscape) != std::u16string::npos)
    return tabletext::WithoutLeadingBlanks(pszStripMarkup(text.substr(0, kMostMarkupText), kStripPlain));
  return tabletext::WithoutLeadingBlanks(text);
}

}  // namespace

std::u16string CHierarchicalTable::SearchedText(int32_t column, int32_t row, uint32_t flags) noexcept {
  CTableColumn* own = pGetColumn(column);
  if (!(flags & kFindComboText) || !own) return CellText(column, row);
  return own->DisplayText(CellValueOf(column, row));
}

int32_t CHierarchicalTable::nFindText(const std::u16string& text, int32_t column, uint32_t flags, int32_t start,
                                      int32_t parent) noexcept {
  if (column < 0 || column >= nColumnCount()) return -1;
  const uint32_t comparison = flags & ~kOwnFlags;
  // The shown texts of a combo column are searched only in a combo column.
  const CTableColumn* own = pGetColumn(column);
  if (!bKnownComparison(comparison) || ((flags & kFindComboText) && (!own || own->nCellKind() != CTableColumn::kComboCell)))
    return -1;
  const bool restricted = !(flags & kFindAllRows) && parent >= 0;
  try {
    const std::u16string wanted = Compared(text, flags);
    // Among one node's children each child's own subtree is stepped over.
    const int32_t end = restricted ? parent + nDescendantCount(parent) + 1 : nGetRowCount();
    int32_t first = std::max(start, restricted ? parent + 1 : 0);
    // A start inside a collapsed branch goes on after the branch.
    if ((flags & kFindSkipCollapsed) && !restricted && first < end && bRowHidden(first))
      first = nPastShownRow(nShownRowAtOrBefore(first));
    for (int32_t row = first; row < end; ++row) {
      if (bSearchedTextMatches(Compared(SearchedText(column, row, flags), flags), wanted, comparison)) return row;
      if (restricted || ((flags & kFindSkipCollapsed) && !bIsExpanded(row))) row += nDescendantCount(row);
    }
  } catch (...) {
  }
  return -1;
}

int32_t CHierarchicalTable::nFindValue(const CTypedValue& value, int32_t column, uint32_t flags, int32_t start,
                                       int32_t parent) noexcept {
  if (column < 0 || column >= nColumnCount()) return -1;
  const bool restricted = !(flags & kFindAllRows) && parent >= 0;
  if (!restricted && tabletext::bIsNumberType(value.nLowType()))
    return nFindValueInColumn(value, column, int32_t(flags & ~kOwnFlags), start);
  try {
    return nFindText(CTableColumn::TextOf(value), column, flags, start, parent);
  } catch (...) {
    return -1;
  }
}

std::u16string CHierarchicalTable::PathText(int32_t row, bool useNames) noexcept {
  const CTreeNode* node = useNames ? pRowTreeNode(row) : nullptr;
  return node ? node->texts[0] : CellText(treeColumn, row);
}

// Each element is looked for among the children of the row found for the
// one before it: exactly first, then loosely.
int32_t CHierarchicalTable::nFindPath(int32_t parent, const std::u16string& path, bool useNames) noexcept {
  int32_t row = parent;
  size_t from = 0;
  do {
    const size_t tab = path.find(u'\t', from);
    const std::u16string element = path.substr(from, tab == std::u16string::npos ? std::u16string::npos : tab - from);
    int32_t found = -1;
    for (int32_t n = 0, child; found < 0 && (child = nChildRow(row, n)) >= 0; ++n)
      if (PathText(child, useNames) == element) found = child;
    for (int32_t n = 0, child; found < 0 && (child = nChildRow(row, n)) >= 0; ++n)
      if (tabletext::bMatches(PathText(child, useNames), element, kCompareEqual)) found = child;
    if (found < 0) return -1;
    row = found;
    from = tab == std::u16string::npos ? std::u16string::npos : tab + 1;
  } while (from != std::u16string::npos);
  return row;
}

int32_t CHierarchicalTable::nIncrementalSearch(const std::u16string& text) noexcept {
  constexpr uint32_t kFlags = kFindSkipCollapsed | kFindAllRows | kFindPlainText | kCompareStarts;
  const int32_t current = nGetCurrentRow();
  int32_t row = nFindText(text, treeColumn, kFlags, current + 1, kTopLevel);
  if (row < 0 && current >= 0) row = nFindText(text, treeColumn, kFlags, 0, kTopLevel);
  if (row >= 0) SetCurrentAndSelect(row);
  return row;
}

// Without a column to type ahead in, a typed character finds the next
// node whose text starts with it.
int32_t CHierarchicalTable::nTypeAhead(char16_t character) noexcept {
  if (typingSearchDisabled || searchBoxShown) return -1;
  if (nTypeAheadColumn() >= 0) return CTable::nTypeAhead(character);
  return nIncrementalSearch(std::u16string(1, character));
}

int32_t CHierarchicalTable::nSortedChildPlace(int32_t parent, const std::vector<SSortKey>& keys,
                                              const RowValues& values) noexcept {
  std::vector<int32_t> children;
  try {
    // Each child's own subtree is stepped over.
    const int32_t end = parent == kTopLevel ? nGetRowCount() : parent + 1 + nDescendantCount(parent);
    for (int32_t child = parent + 1; child < end; child += nDescendantCount(child) + 1) children.push_back(child);
  } catch (...) {
    return -1;
  }
  // The first child the values sort before: equal children stay before.
  const auto place = std::partition_point(children.begin(), children.end(), [&](int32_t child) {
    return nCompareRowWithKeys(keys, values, child) >= 0;
  });
  return place == children.end() ? -1 : int32_t(place - children.begin());
}

int32_t CHierarchicalTable::nSortedPosition(const std::vector<SSortKey>& keys, RowValues values) noexcept {
  const int32_t place = nSortedChildPlace(kTopLevel, keys, values);
  return place < 0 ? nGetRowCount() : nChildRow(kTopLevel, place);
}
