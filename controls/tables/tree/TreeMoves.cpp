// Moving, exchanging and sorting whole subtrees of the hierarchical table:
// a subtree moves as one block of rows and its node is linked at its new
// place.
#include <algorithm>

#include "controls/lists/content/ListRow.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/tables/tree/HierarchicalTable.h"

void CHierarchicalTable::MoveBlock(int32_t from, int32_t count, int32_t to) noexcept {
  branchChanging = 1;
  if (to < from)
    for (int32_t n = 0; n < count; ++n) CListBox::MoveRow(from + n, to + n);
  else if (to > from)
    for (int32_t n = 0; n < count; ++n) CListBox::MoveRow(from, to + count - 1);
  branchChanging = 0;
  ForgetVisibleCounts();
}

int32_t CHierarchicalTable::MoveRow(int32_t row, int32_t target, bool asChild, CXError* error) noexcept {
  if (row < 0 || target < -1 || !nRowNode(row) || (target >= 0 && !nRowNode(target))) {
    const int32_t wrong = row < 0 || !nRowNode(row) ? row : target;
    RaiseControlsError(error, kErrInvalidTreeRow, wrong + 1);
    return -1;
  }
  if (row == target) return row;
  CTreeNode* node = pTreeNode(row);
  CTreeNode* place = pTreeNode(target);
  if (!node || !place) return row;
  if (target != kTopLevel && place->bHasAncestor(node)) {
    RaiseControlsError(error, kErrMoveIntoOwnBranch);
    return -1;
  }
  // The block's place is counted without it: the rows after it move up,
  // and a target that holds it loses its rows.
  const int32_t count = node->descendants + 1;
  node->Unlink();
  int32_t to = 0;
  CTreeNode* parent = &root_;
  CTreeNode* before = root_.pFirstChild();
  if (target != kTopLevel) {
    const int32_t at = row < target ? target - count : target;
    to = asChild ? at + 1 : at + place->descendants + 1;
    parent = asChild ? place : place->parent;
    before = asChild ? place->pFirstChild() : place->next;
  }
  MoveBlock(row, count, to);
  parent->InsertChild(node, before);
  RefreshTree();
  return to;
}

// The two subtrees change places; the rows between them keep their order
// and each subtree takes the other's depth.
bool CHierarchicalTable::SwapRows(int32_t a, int32_t b, CXError* error) noexcept {
  const int32_t low = std::min(a, b), high = std::max(a, b);
  if (!nRowNode(low) || !nRowNode(high)) {
    RaiseControlsError(error, kErrInvalidTreeRow, (nRowNode(low) ? high : low) + 1);
    return false;
  }
  if (low == high) return true;
  if (bIsAncestor(low, high)) {
    RaiseControlsError(error, kErrMoveIntoOwnBranch);
    return false;
  }
  const int32_t lowCount = nDescendantCount(low) + 1, highCount = nDescendantCount(high) + 1;
  CTreeNode* lowNode = pTreeNode(low);
  CTreeNode* highNode = pTreeNode(high);
  // The later subtree goes to the earlier one's place, then the earlier
  // one (now after it) to where the later one stood.
  MoveBlock(high, highCount, low);
  MoveBlock(low + highCount, lowCount, high + highCount - lowCount);
  if (lowNode && highNode) lowNode->SwapPositions(highNode);
  RefreshTree();
  return true;
}

void CHierarchicalTable::SortChildren(const std::vector<SSortKey>& keys, int32_t parent, bool everyLevel) noexcept {
  std::vector<int32_t> children;
  for (int32_t child; (child = nChildRow(parent, int32_t(children.size()))) >= 0;) children.push_back(child);
  if (children.size() > 1 && !keys.empty()) {
    std::vector<int32_t> order = children;
    std::stable_sort(order.begin(), order.end(), [&](int32_t x, int32_t y) {
      for (const SSortKey& key : keys) {
        const int32_t compared = nCompareRowsByValue(x, y, key.column);
        if (compared != 0) return key.ascending ? compared < 0 : compared > 0;
      }
      return false;
    });
    // The children's blocks are laid down in the new order from the first
    // child's row on; each is found again by its record.
    std::vector<CListRow*> records;
    for (int32_t child : order) records.push_back(nRowNode(child));
    CTreeNode* parentNode = pTreeNode(parent);
    int32_t at = children.front();
    for (CListRow* record : records) {
      int32_t row = at;
      while (row < nGetRowCount() && nRowNode(row) != record) ++row;
      const int32_t count = nDescendantCount(row) + 1;
      MoveBlock(row, count, at);
      at += count;
      // The children are linked again in their new order.
      if (CTreeNode* node = record->treeNode; node && parentNode) {
        node->Remove();
        parentNode->AppendChild(node);
      }
    }
  }
  if (!everyLevel) return;
  for (int32_t n = 0, child; (child = nChildRow(parent, n)) >= 0; ++n)
    if (bHasChildren(child)) SortChildren(keys, child, true);
}

void CHierarchicalTable::SortRows(const std::vector<SSortKey>& keys, uint32_t flags) noexcept {
  if (keys.empty()) return;
  SortChildren(keys, kTopLevel, true);
  if (flags & kSortKeepsKeys) multiSort = keys.size() > 1 ? keys : std::vector<SSortKey>{};
  sortColumn = keys[0].column;
  sortDirection = keys[0].ascending ? 1 : 0;
  OnRowsChanged(kRowsSorted, 0);
  PlaceEditors(true);
  RefreshTree();
}
