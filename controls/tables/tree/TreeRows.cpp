// The row hierarchy of the hierarchical table: rows found by their place
// in the tree, read from the depths of the rows in row order.
#include <algorithm>

#include "controls/lists/content/ListRow.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/tables/tree/HierarchicalTable.h"

CListRow* CHierarchicalTable::nRowNode(int32_t row) noexcept {
  if (row < 0 || row >= nGetRowCount()) return nullptr;
  return pGetRowRecordAt(row);
}

int32_t CHierarchicalTable::nLevel(int32_t row) noexcept {
  const CListRow* node = nRowNode(row);
  return node ? node->treeLevel : -1;
}

// The subtree runs on while the rows stand deeper than the node.
int32_t CHierarchicalTable::nDescendantCount(int32_t row) noexcept {
  const int32_t level = nLevel(row);
  if (level < 0) return 0;
  const int32_t count = nGetRowCount();
  int32_t last = row;
  while (last + 1 < count && nLevel(last + 1) > level) ++last;
  return last - row;
}

bool CHierarchicalTable::bIsExpanded(int32_t row) noexcept {
  const CListRow* node = nRowNode(row);
  return node && (node->treeFlags & kExpandedFlag);
}

int32_t CHierarchicalTable::nParentRow(int32_t row) noexcept {
  const int32_t level = nLevel(row);
  if (level < 0) return -1;
  for (int32_t above = row - 1; above >= 0 && level > 0; --above)
    if (nLevel(above) < level) return above;
  return kNoParentRecord;
}

// One walk over the children, each found past its predecessor's subtree.
int32_t CHierarchicalTable::nChildCount(int32_t row) noexcept {
  if (row != kTopLevel && !nRowNode(row)) return 0;
  const int32_t end = row == kTopLevel ? nGetRowCount() : row + 1 + nDescendantCount(row);
  int32_t children = 0;
  for (int32_t child = row == kTopLevel ? 0 : row + 1; child < end; child += nDescendantCount(child) + 1) ++children;
  return children;
}

int32_t CHierarchicalTable::nChildRow(int32_t row, int32_t n) noexcept {
  if (n < 0 || (row != kTopLevel && !nRowNode(row))) return -1;
  const int32_t end = row == kTopLevel ? nGetRowCount() : row + 1 + nDescendantCount(row);
  int32_t child = row == kTopLevel ? 0 : row + 1;
  for (; child < end && n > 0; --n) child += nDescendantCount(child) + 1;
  return child < end ? child : -1;
}

bool CHierarchicalTable::bIsAncestor(int32_t ancestor, int32_t row) noexcept {
  return nRowNode(ancestor) && row > ancestor && row <= ancestor + nDescendantCount(ancestor);
}

int32_t CHierarchicalTable::nInsertionRow(int32_t parent, int32_t position) noexcept {
  const int32_t end = parent == kTopLevel ? nGetRowCount() : parent + 1 + nDescendantCount(parent);
  if (position < 0) return end;
  const int32_t child = nChildRow(parent, position);
  return child >= 0 ? child : end;
}

void CHierarchicalTable::NewRowRecord(int32_t row) noexcept {
  CListRow* node = nRowNode(row);
  if (!node) return;
  node->treeLevel = pendingParent == kTopLevel ? 0 : nLevel(pendingParent) + 1;
  node->treeFlags = kEditableFlag | (newNodesCollapsed ? 0 : kExpandedFlag);
  ++treeStamp_;
  GiveDefaultImages(row);
}

int32_t CHierarchicalTable::nInsertRow(const std::u16string& cells, int32_t parent, int32_t position) noexcept {
  if (parent != kTopLevel && !nRowNode(parent)) return -1;
  const int32_t at = nInsertionRow(parent, position);
  // An insertion made while another runs (by its event code) finds the
  // outer one's pending place again afterwards.
  const int32_t outerParent = pendingParent, outerFlag = insertionInProgress;
  pendingParent = parent;
  insertionInProgress = 1;
  // The new row's text keeps every piece it was given.
  const int32_t row = CListBox::nInsertRowText(cells, at);
  if (row >= 0) {
    NewRowRecord(row);
    MarkCalculationsStale();
  }
  pendingParent = outerParent;
  insertionInProgress = outerFlag;
  if (row < 0) return -1;
  RefreshTree();
  if (editing) PlaceEditors(true);
  return row;
}

int32_t CHierarchicalTable::nInsertRowText(const std::u16string& text, int32_t row) noexcept {
  if (row > 0 && row < nGetRowCount() && nLevel(row) != 0) {
    if (!bHasPendingError()) SetPendingError(kErrInsertInsideBranch);
    return -1;
  }
  const int32_t inserted = CListBox::nInsertRowText(text, row);
  if (inserted >= 0) {
    NewRowRecord(inserted);
    MarkCalculationsStale();
  }
  RefreshTree();
  return inserted;
}

bool CHierarchicalTable::bDeleteRow(int32_t row) noexcept {
  if (!nRowNode(row)) return CTable::bDeleteRow(row);
  branchChanging = 1;
  bool deleted = true;
  for (int32_t last = row + nDescendantCount(row); last > row && deleted; --last) deleted = CTable::bDeleteRow(last);
  branchChanging = 0;
  if (!deleted) {
    RefreshTree();
    return false;
  }
  const bool selected = bIsRowSelected(row) && !bMultipleSelection() && bReselectAfterDelete();
  if (!CTable::bDeleteRow(row)) return false;
  // The row that takes the deleted one's place is selected in its stead.
  if (selected && nGetRowCount() > 0) SetCurrentAndSelect(std::min(row, nGetRowCount() - 1));
  RefreshTree();
  return true;
}
