// Expanding and collapsing the nodes of the hierarchical table, and which
// rows that leaves on screen: a row shows when every ancestor is expanded.
#include <algorithm>

#include "controls/lists/content/ListRow.h"
#include "controls/tables/tree/HierarchicalTable.h"

bool CHierarchicalTable::bRowHidden(int32_t row) noexcept {
  if (row < 0 || row >= nGetRowCount()) return false;
  if (hiddenStamp_ != treeStamp_ || hiddenRows_.size() != size_t(nGetRowCount()) ||
      seenRecords_[size_t(row)] != nRowNode(row))
    RebuildHiddenRows();
  return hiddenRows_.size() == size_t(nGetRowCount()) ? hiddenRows_[size_t(row)] != 0 : bHiddenByWalk(row);
}

// Below a collapsed shown node every deeper row is hidden, up to the next
// row at the node's depth or above.
void CHierarchicalTable::RebuildHiddenRows() noexcept {
  const int32_t count = nGetRowCount();
  try {
    hiddenRows_.assign(size_t(count), 0);
    seenRecords_.assign(size_t(count), nullptr);
  } catch (...) {
    hiddenRows_.clear();
    seenRecords_.clear();
    return;
  }
  int32_t collapsedDepth = -1;
  for (int32_t row = 0; row < count; ++row) {
    seenRecords_[size_t(row)] = nRowNode(row);
    const int32_t level = nLevel(row);
    if (collapsedDepth >= 0 && level > collapsedDepth) {
      hiddenRows_[size_t(row)] = 1;
      continue;
    }
    collapsedDepth = bIsExpanded(row) || level < 0 ? -1 : level;
  }
  hiddenStamp_ = treeStamp_;
}

// Walking back, each row shallower than every row passed is an ancestor.
bool CHierarchicalTable::bHiddenByWalk(int32_t row) noexcept {
  int32_t level = nLevel(row);
  for (int32_t above = row - 1; above >= 0 && level > 0; --above) {
    const int32_t depth = nLevel(above);
    if (depth >= level) continue;
    if (!bIsExpanded(above)) return true;
    level = depth;
  }
  return false;
}

bool CHierarchicalTable::bFireExpandEvent(int32_t row) noexcept {
  const int32_t previous = eventRow;
  eventRow = row;
  bRunEvent(kEventExpand);
  eventRow = previous;
  return bHasLiveWindow();
}

void CHierarchicalTable::ToggleRow(int32_t row, bool fromUser) noexcept {
  if (fromUser && !bFireExpandEvent(row)) return;
  CListRow* node = nRowNode(row);
  if (!node || !bHasChildren(row)) return;
  node->treeFlags ^= kExpandedFlag;
  ++treeStamp_;
  if (fromUser && (node->treeFlags & kExpandedFlag)) node->treeFlags |= kUserExpandedFlag;
  RefreshTree();
  if (!(node->treeFlags & kExpandedFlag)) return;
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
  for (int32_t above = nParentRow(row); above >= 0; above = nParentRow(above))
    if (CListRow* node = nRowNode(above); !(node->treeFlags & kExpandedFlag)) {
      node->treeFlags |= kExpandedFlag;
      changed = true;
    }
  if (changed) ++treeStamp_;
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
    if (CListRow* node = nRowNode(row)) {
      node->treeFlags |= kExpandedFlag | (fromUser ? kUserExpandedFlag : 0);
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
  CListRow* node = nRowNode(row);
  if (!node) return;
  node->treeFlags &= ~kExpandedFlag;
  ++treeStamp_;
  if (row < nFirstVisibleRow() && nFirstVisibleRow() <= row + nDescendantCount(row)) nSetFirstVisibleRow(row);
  RefreshTree();
}

void CHierarchicalTable::KeepCurrentRowShown() noexcept {
  int32_t row = nCaretRow();
  if (row < 0 || !bRowHidden(row)) return;
  while (row >= 0 && bRowHidden(row)) row = nParentRow(row);
  if (row >= 0) SetCurrentAndSelect(row);
}

void CHierarchicalTable::RefreshTree() noexcept {
  ++treeStamp_;
  if (insertionInProgress) return;
  KeepCurrentRowShown();
  ResetDisplay();
  if (editing) PlaceEditors(false);
  if (hWnd()) Invalidate(nullptr, 0);
}

// Every node of the branch takes the state, the row's own node first.
void CHierarchicalTable::SetBranchExpanded(int32_t row, bool expanded) noexcept {
  if (!nRowNode(row)) return;
  for (int32_t at = row; at <= row + nDescendantCount(row); ++at)
    if (CListRow* node = nRowNode(at)) node->treeFlags = expanded ? node->treeFlags | kExpandedFlag
                                                                   : node->treeFlags & ~kExpandedFlag;
  if (!expanded && row < nFirstVisibleRow() && nFirstVisibleRow() <= row + nDescendantCount(row))
    nSetFirstVisibleRow(row);
  RefreshTree();
}

void CHierarchicalTable::ExpandSubtree(int32_t row) noexcept { SetBranchExpanded(row, true); }

void CHierarchicalTable::CollapseSubtree(int32_t row) noexcept { SetBranchExpanded(row, false); }

void CHierarchicalTable::ExpandAll() noexcept {
  for (int32_t row = 0; row < nGetRowCount(); ++row)
    if (CListRow* node = nRowNode(row)) node->treeFlags |= kExpandedFlag;
  RefreshTree();
}

// The first displayed row goes up to the top-level node that hid it.
void CHierarchicalTable::CollapseAll() noexcept {
  int32_t first = nFirstVisibleRow();
  for (int32_t row = 0; row < nGetRowCount(); ++row) {
    if (CListRow* node = nRowNode(row)) node->treeFlags &= ~kExpandedFlag;
    if (row < first && first <= row + nDescendantCount(row)) first = row;
  }
  if (first != nFirstVisibleRow()) nSetFirstVisibleRow(first);
  RefreshTree();
}

bool CHierarchicalTable::bBranchWhollyExpanded(int32_t row) noexcept {
  for (int32_t at = row; at <= row + nDescendantCount(row); ++at)
    if (bHasChildren(at) && !bIsExpanded(at)) return false;
  return true;
}

bool CHierarchicalTable::bTreeWhollyExpanded() noexcept {
  for (int32_t n = 0; n < nTopLevelCount(); ++n)
    if (!bBranchWhollyExpanded(nChildRow(kTopLevel, n))) return false;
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
