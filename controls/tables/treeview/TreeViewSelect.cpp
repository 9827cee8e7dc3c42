// Showing a tree view's nodes by path: one node selected with its
// ancestors opened, and whole branches opened.
#include <string>

#include "controls/tables/treeview/TreeViewTable.h"

namespace {
constexpr int32_t kSingleSelectionWithInput = 3;
}

bool CTreeViewTable::bSelectNode(const std::u16string& path) noexcept {
  const int32_t row = nFindNode(kTopLevel, path);
  if (row < 0) return false;
  if (bExpandAncestors(row)) RefreshTree();
  if (bMultipleSelection()) bSelectRow(row, true);
  else nSelectRow(row);
  if (hWnd() && (nSelectionMode() == kSingleSelectionWithInput || nGetRowCount() == 1)) SetCurrentRow(row);
  if (!bIsRowFullyVisible(row)) EnsureRowVisible(row);
  InvalidateFromRow(row);
  return true;
}

void CTreeViewTable::ExpandAllUnder(const std::u16string& path) noexcept {
  const int32_t row = path.empty() ? kTopLevel : nFindNode(kTopLevel, path);
  if (row < 0 && !path.empty()) return;
  const int32_t first = row < 0 ? 0 : row, last = row < 0 ? nGetRowCount() - 1 : row + nDescendantCount(row);
  // Deepest first, as a branch opens from its leaves up.
  for (int32_t at = last; at >= first; --at)
    if (CTreeNode* node = pTreeNode(at); node && node->lastChild) node->state |= kExpandedFlag | kUserExpandedFlag;
  if (row >= 0) bExpandAncestors(row);
  RefreshTree();
}
