// Expanding and collapsing the nodes of the hierarchical table, and which
// rows that leaves on screen: a row shows when every ancestor is expanded.
#include <algorithm>

#include "controls/tables/tree/HierarchicalTable.h"

bool CHierarchicalTable::bFireExpandEvent(int32_t row) noexcept {
  const int32_t previous = eventRow;
  eventRow = row;
  bRunEvent(kEventExpand);
  eventRow = previous;
  return bHasLiveWindow();
}

void CHierarchicalTable::ToggleRow(int32_t row, bool fromUser) noexcept {
  if (fromUser && !bFireExpandEvent(row)) return;
  CTreeNode* node = pRowTreeNode(row);
  if (!node || !node->lastChild) return;
  node->state ^= kExpandedFlag;
  if (fromUser && node->bExpanded()) node->state |= kUserExpandedFlag;
  RefreshTree();
  if (!node->bExpanded()) return;
  if (fromUser) ScrollChildrenIntoView(row);
  AfterExpand();
}

// The shown rows of the branch that do not fit below the node scroll up,
// never so far that the node leaves the top.
bool CHierarchicalTable::ScrollChildrenIntoView(int32_t row) noexcept {
  const int32_t first = nFirstVisibleRow(), page = std::max(nGetPageRowCount(), 1);
  const int32_t above = nShownRowsBetween(first, row);
  if (above < 0 || above >= page) return false;
  const int32_t branch = nShownRowsBetween(row + 1, row + 1 + nDescendantCount(row));
  const int32_t missing = std::min(branch - (page - above - 1), above);
  if (missing <= 0) return false;
  nSetFirstVisibleRow(nStepShownRows(first, missing));
  return true;
}

bool CHierarchicalTable::bExpandAncestors(int32_t row) noexcept {
  bool changed = false;
  const CTreeNode* node = pRowTreeNode(row);
  for (CTreeNode* above = node ? node->parent : nullptr; above && above != &root_; above = above->parent)
    if (!above->bExpanded()) {
      above->state |= kExpandedFlag;
      changed = true;
    }
  if (changed) ForgetVisibleCounts();
  return changed;
}

// A row inside a collapsed branch is shown first: its ancestors open.
void CHierarchicalTable::EnsureRowVisible(int32_t row) noexcept {
  if (bRowHidden(row) && bExpandAncestors(row)) RefreshTree();
  CListBox::EnsureRowVisible(row);
}

void CHierarchicalTable::ExpandRow(int32_t row, bool fromUser) noexcept {
  if (!bHasChildren(row)) return;
  bool changed = bExpandAncestors(row);
  if (!bIsExpanded(row)) {
    if (fromUser && !bFireExpandEvent(row)) return;
    if (CTreeNode* node = pTreeNode(row)) {
      node->state |= kExpandedFlag | (fromUser ? kUserExpandedFlag : 0);
      changed = true;
    }
  }
  if (changed) RefreshTree();
}

// A node above the first displayed row takes its branch off the rows
// scrolled past, so the same rows stay on screen.
void CHierarchicalTable::CollapseRow(int32_t row, bool fromUser) noexcept {
  if (!bHasChildren(row) || !bIsExpanded(row)) return;
  if (fromUser && !bFireExpandEvent(row)) return;
  CTreeNode* node = pTreeNode(row);
  if (!node) return;
  node->state &= ~kExpandedFlag;
  if (row < nFirstVisibleRow() && nFirstVisibleRow() <= row + nDescendantCount(row)) nSetFirstVisibleRow(row);
  RefreshTree();
}

void CHierarchicalTable::KeepCurrentRowShown() noexcept {
  const int32_t row = nCaretRow();
  if (row < 0 || !bRowHidden(row)) return;
  SetCurrentAndSelect(nShownRowAtOrBefore(row));
}

void CHierarchicalTable::RefreshTree() noexcept {
  ForgetVisibleCounts();
  LayOutTreeAgain();
}

void CHierarchicalTable::LayOutTreeAgain() noexcept {
  if (insertionInProgress) return;
  KeepCurrentRowShown();
  ResetDisplay();
  if (editing) PlaceEditors(false);
  if (hWnd()) Invalidate(nullptr, 0);
}

// The row's node takes the state, then, through them, each child that
// does not have it yet.
void CHierarchicalTable::SetBranchExpanded(int32_t row, bool expanded) noexcept {
  CTreeNode* node = pRowTreeNode(row);
  if (!node) return;
  if (expanded) node->ExpandAll();
  else node->CollapseAll();
  if (!expanded && row < nFirstVisibleRow() && nFirstVisibleRow() <= row + nDescendantCount(row))
    nSetFirstVisibleRow(row);
  RefreshTree();
}

void CHierarchicalTable::ExpandSubtree(int32_t row) noexcept { SetBranchExpanded(row, true); }

void CHierarchicalTable::CollapseSubtree(int32_t row) noexcept { SetBranchExpanded(row, false); }

void CHierarchicalTable::ExpandAll() noexcept {
  for (int32_t row = 0; row < nGetRowCount(); ++row)
    if (CTreeNode* node = pTreeNode(row)) node->state |= kExpandedFlag;
  RefreshTree();
}

// The first displayed row goes up to the top-level node that hid it.
void CHierarchicalTable::CollapseAll() noexcept {
  int32_t first = nFirstVisibleRow();
  for (int32_t row = 0; row < nGetRowCount(); ++row) {
    if (CTreeNode* node = pTreeNode(row)) node->state &= ~kExpandedFlag;
    if (row < first && first <= row + nDescendantCount(row)) first = row;
  }
  if (first != nFirstVisibleRow()) nSetFirstVisibleRow(first);
  RefreshTree();
}

bool CHierarchicalTable::bBranchWhollyExpanded(int32_t row) noexcept {
  const CTreeNode* node = pRowTreeNode(row);
  return !node || node->bAllExpanded();
}

// The top-level nodes from the first on, through their sibling links.
bool CHierarchicalTable::bTreeWhollyExpanded() noexcept {
  for (const CTreeNode* node = root_.pFirstChild(); node; node = node->next)
    if (!node->bAllExpanded()) return false;
  return true;
}

// The command's row is the first selected one, -1 for none.
int32_t CHierarchicalTable::nCommandRow() noexcept { return SelectedRows().empty() ? -1 : SelectedRows().front(); }

int32_t CHierarchicalTable::nExpandAllCommandState() noexcept {
  bool anyBranch = false;
  for (int32_t row = 0; row < nGetRowCount() && !anyBranch; ++row) anyBranch = bHasChildren(row);
  if (!anyBranch) return kCommandUnavailable;
  const int32_t row = nCommandRow();
  if (row < 0) return bTreeWhollyExpanded() ? kCommandChecked : kCommandEnabled;
  if (!bHasChildren(row)) return kCommandUnavailable;
  return bBranchWhollyExpanded(row) ? kCommandChecked : kCommandEnabled;
}

void CHierarchicalTable::RunExpandAllCommand() noexcept {
  const int32_t row = nCommandRow();
  if (row < 0) {
    if (nGetRowCount() > 0 && bIsExpanded(0) && bTreeWhollyExpanded()) CollapseAll();
    else ExpandAll();
    return;
  }
  if (!bHasChildren(row)) return;
  if (bBranchWhollyExpanded(row)) CollapseSubtree(row);
  else ExpandSubtree(row);
}
