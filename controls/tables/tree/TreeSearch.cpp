// Searching the hierarchical table: a column's text from a start row,
// among one node's children or every row, and rows named by a path of
// node texts separated by tabs.
#include <string>

#include "controls/tables/text/CellTextRules.h"
#include "controls/tables/tree/HierarchicalTable.h"

namespace {

constexpr uint32_t kOwnFlags = CHierarchicalTable::kFindAllRows | CHierarchicalTable::kFindSkipCollapsed;
static_assert(CHierarchicalTable::kCompareStarts == tabletext::kMatchStarts &&
              CHierarchicalTable::kCompareEqual == tabletext::kMatchEqual);

}  // namespace

using tabletext::bMatches;
using tabletext::WithoutLeadingBlanks;

int32_t CHierarchicalTable::nFindText(const std::u16string& text, int32_t column, uint32_t flags, int32_t start,
                                      int32_t parent) noexcept {
  if (column < 0 || column >= nColumnCount()) return -1;
  const bool restricted = !(flags & kFindAllRows) && parent >= 0;
  const std::u16string wanted = WithoutLeadingBlanks(text);
  const uint32_t comparison = flags & ~kOwnFlags;
  // Among one node's children each child's own subtree is stepped over.
  const int32_t end = restricted ? parent + nDescendantCount(parent) + 1 : nGetRowCount();
  int32_t first = std::max(start, restricted ? parent + 1 : 0);
  // A start inside a collapsed branch goes on after the branch.
  if ((flags & kFindSkipCollapsed) && !restricted && first < end && bRowHidden(first))
    first = nPastShownRow(nShownRowAtOrBefore(first));
  for (int32_t row = first; row < end; ++row) {
    if (bMatches(WithoutLeadingBlanks(CellText(column, row)), wanted, comparison)) return row;
    if (restricted || ((flags & kFindSkipCollapsed) && !bIsExpanded(row))) row += nDescendantCount(row);
  }
  return -1;
}

// Each element is looked for among the children of the row found for the
// one before it: exactly first, then loosely.
int32_t CHierarchicalTable::nFindPath(int32_t parent, const std::u16string& path) noexcept {
  int32_t row = parent;
  size_t from = 0;
  do {
    const size_t tab = path.find(u'\t', from);
    const std::u16string element = path.substr(from, tab == std::u16string::npos ? std::u16string::npos : tab - from);
    int32_t found = -1;
    for (int32_t n = 0, child; found < 0 && (child = nChildRow(row, n)) >= 0; ++n)
      if (CellText(treeColumn, child) == element) found = child;
    for (int32_t n = 0, child; found < 0 && (child = nChildRow(row, n)) >= 0; ++n)
      if (bMatches(CellText(treeColumn, child), element, kCompareEqual)) found = child;
    if (found < 0) return -1;
    row = found;
    from = tab == std::u16string::npos ? std::u16string::npos : tab + 1;
  } while (from != std::u16string::npos);
  return row;
}
