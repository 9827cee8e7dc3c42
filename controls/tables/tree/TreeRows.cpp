// The row hierarchy of the hierarchical table: rows found by their place
// in the tree, read from the nodes' links and counts, and the nodes of
// rows inserted and deleted.
#include <algorithm>
#include <new>
#include <vector>

#include "controls/lists/companions/FieldHandler.h"
#include "controls/lists/content/ListRow.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/windows/LiveRegistry.h"
#include "controls/tables/tree/HierarchicalTable.h"
#include "platform/Threads.h"
#include "platform/ui/Queue.h"

namespace {

// An insertion sent from another thread; the window's thread acts on it
// only while it is registered, for the time of the send.
struct SInsertRequest {
  const std::u16string* cells;
  int32_t parent, position;
};

}  // namespace

CListRow* CHierarchicalTable::nRowNode(int32_t row) noexcept {
  if (row < 0 || row >= nGetRowCount()) return nullptr;
  return pGetRowRecordAt(row);
}

CTreeNode* CHierarchicalTable::pTreeNode(int32_t row) noexcept {
  if (linksStale_) RelinkRows();
  if (row == kTopLevel) return &root_;
  const CListRow* record = nRowNode(row);
  return record ? record->treeNode : nullptr;
}

// A row whose record has no node (a row of a browsed file) is a
// top-level leaf.
int32_t CHierarchicalTable::nLevel(int32_t row) noexcept {
  if (linksStale_) RelinkRows();
  const CListRow* record = nRowNode(row);
  if (!record) return -1;
  return record->treeNode ? record->treeNode->nDepth() - 1 : 0;
}

int32_t CHierarchicalTable::nDescendantCount(int32_t row) noexcept {
  const CTreeNode* node = pRowTreeNode(row);
  return node ? node->descendants : 0;
}

bool CHierarchicalTable::bIsExpanded(int32_t row) noexcept {
  const CTreeNode* node = pRowTreeNode(row);
  return node && node->bExpanded();
}

int32_t CHierarchicalTable::nParentRow(int32_t row) noexcept {
  if (linksStale_) RelinkRows();
  const CListRow* record = nRowNode(row);
  if (!record) return -1;
  const CTreeNode* node = record->treeNode;
  if (!node || node->parent == &root_) return kNoParentRecord;
  return row - node->parent->nRowOffsetOf(node);
}

int32_t CHierarchicalTable::nChildCount(int32_t row) noexcept {
  const CTreeNode* node = pTreeNode(row);
  int32_t children = 0;
  for (const CTreeNode* child = node ? node->pFirstChild() : nullptr; child; child = child->next) ++children;
  return children;
}

int32_t CHierarchicalTable::nChildRow(int32_t row, int32_t n) noexcept {
  const CTreeNode* node = pTreeNode(row);
  const CTreeNode* child = node ? node->pChildAt(n) : nullptr;
  return child ? row + node->nRowOffsetOf(child) : -1;
}

bool CHierarchicalTable::bIsAncestor(int32_t ancestor, int32_t row) noexcept {
  const CTreeNode* above = pRowTreeNode(ancestor);
  const CTreeNode* node = pRowTreeNode(row);
  return above && node && node->bHasAncestor(above);
}

int32_t CHierarchicalTable::nInsertionRow(int32_t parent, int32_t position) noexcept {
  const int32_t end = parent == kTopLevel ? nGetRowCount() : parent + 1 + nDescendantCount(parent);
  if (position < 0) return end;
  const int32_t child = nChildRow(parent, position);
  return child >= 0 ? child : end;
}

void CHierarchicalTable::NewRowRecord(int32_t row) noexcept {
  CListRow* record = nRowNode(row);
  if (!record || record->treeNode) return;
  CTreeNode* node = new (std::nothrow) CTreeNode;
  if (!node) return;
  record->treeNode = node;
  node->creation = ++nodesMade_;
  node->state = kEditableFlag | (newNodesCollapsed ? 0 : kExpandedFlag);
  node->texts[0] = CellText(treeColumn, row);
  CTreeNode* parent = pendingParent == kTopLevel ? &root_ : pTreeNode(pendingParent);
  if (!parent) parent = &root_;
  // The row took the place of the child that now follows it, if any.
  CTreeNode* following = pTreeNode(row + 1);
  parent->InsertChild(node, following && following->parent == parent ? following : nullptr);
  NoteRowInserted(row, node->bIsShown());
  GiveDefaultImages(row);
}

void CHierarchicalTable::OnRowsChanged(int32_t kind, int32_t row) noexcept {
  CTable::OnRowsChanged(kind, row);
  if (kind == kRowsMoved || kind == kRowsSorted || kind == kRowsEmptied) ForgetVisibleCounts();
  if ((kind == kRowsMoved || kind == kRowsSorted) && !branchChanging) linksStale_ = true;
  if (kind != kRowRewritten || bNodesNamed()) return;
  if (CTreeNode* node = pRowTreeNode(row)) node->texts[0] = CellText(treeColumn, row);
}

void CHierarchicalTable::RelinkRows() noexcept {
  linksStale_ = false;
  ForgetVisibleCounts();
  const int32_t count = nGetRowCount();
  // The nodes the row being linked stands in: its ancestors so far.
  std::vector<CTreeNode*> nodes, parents, open{&root_};
  try {
    nodes.reserve(size_t(count));
    parents.reserve(size_t(count));
    open.reserve(size_t(count) + 1);
  } catch (...) {
    return;
  }
  for (int32_t row = 0; row < count; ++row) {
    CListRow* record = nRowNode(row);
    if (!record || !record->treeNode) continue;
    nodes.push_back(record->treeNode);
    parents.push_back(record->treeNode->parent);
  }
  root_.lastChild = nullptr;
  root_.descendants = 0;
  for (CTreeNode* node : nodes) {
    node->parent = node->lastChild = node->previous = node->next = nullptr;
    node->descendants = 0;
  }
  for (size_t n = 0; n < nodes.size(); ++n) {
    const auto parent = std::find(open.begin(), open.end(), parents[n]);
    open.erase(parent == open.end() ? open.begin() + 1 : parent + 1, open.end());
    open.back()->AppendChild(nodes[n]);
    open.push_back(nodes[n]);
  }
}

void CHierarchicalTable::FreeRowRecord(CListRow* record, uint32_t mode) noexcept {
  if (CTreeNode* node = record ? record->treeNode : nullptr; node && node->parent) {
    // The children's rows stay where they are: they become the parent's.
    while (CTreeNode* child = node->lastChild) {
      child->Remove();
      node->parent->InsertChild(child, node->next);
    }
    node->Remove();
  }
  ForgetVisibleCounts();
  CTable::FreeRowRecord(record, mode);
}

int32_t CHierarchicalTable::nInsertOnFieldThread(CField* field, int32_t request) noexcept {
  const uintptr_t address = uintptr_t(uint32_t(request));
  auto* tree = dynamic_cast<CHierarchicalTable*>(field);
  if (!tree || !LivePrivateRequests().bContains(address)) return -1;
  const auto* insertion = reinterpret_cast<const SInsertRequest*>(address);
  return tree->nInsertRow(*insertion->cells, insertion->parent, insertion->position);
}

int32_t CHierarchicalTable::nRunOnWindowThread(int32_t (*call)(CField* field, int32_t request) noexcept,
                                               const void* request) noexcept {
  LivePrivateRequests().Add(request);
  platform::Sleep(0);
  const int32_t answer = platform::ui::SendMessage(hWnd(), kMsgRunOnFieldThread, uint32_t(reinterpret_cast<uintptr_t>(call)),
                                                   int32_t(reinterpret_cast<uintptr_t>(request)));
  LivePrivateRequests().Remove(request);
  return answer;
}

int32_t CHierarchicalTable::nInsertRow(const std::u16string& cells, int32_t parent, int32_t position) noexcept {
  if (bWindowOnOtherThread()) {
    const SInsertRequest request{&cells, parent, position};
    return nRunOnWindowThread(&nInsertOnFieldThread, &request);
  }
  if (parent != kTopLevel && !nRowNode(parent)) return -1;
  const int32_t at = nInsertionRow(parent, position);
  // An insertion made while another runs (by its event code) finds the
  // outer one's pending place again afterwards.
  const int32_t outerParent = pendingParent, outerFlag = insertionInProgress;
  pendingParent = parent;
  insertionInProgress = 1;
  // The new row's text keeps every piece it was given.
  const int32_t row = CListBox::nInsertRowText(cells, at);
  if (row >= 0) MarkCalculationsStale();
  pendingParent = outerParent;
  insertionInProgress = outerFlag;
  if (row < 0) return -1;
  // The shown rows were counted on as the row came.
  LayOutTreeAgain();
  if (editing) PlaceEditors(true);
  return row;
}

int32_t CHierarchicalTable::nInsertRowText(const std::u16string& text, int32_t row) noexcept {
  if (row > 0 && row < nGetRowCount() && nLevel(row) != 0) {
    if (!bHasPendingError()) SetPendingError(kErrInsertInsideBranch);
    return -1;
  }
  const int32_t inserted = CListBox::nInsertRowText(text, row);
  if (inserted >= 0) MarkCalculationsStale();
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
