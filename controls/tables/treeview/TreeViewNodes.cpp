// The tree view's nodes by path: resolving a path element by element,
// a node's path, adding nodes with the missing ones on the way, counting,
// closing whole branches, and sorting.
#include <string>
#include <vector>

#include "common/text/WideText.h"
#include "controls/objectmodel/windows/LiveRegistry.h"
#include "controls/tables/treeview/TreeViewTable.h"

namespace {

// The elements of a path; an empty path is one empty element.
std::vector<std::u16string> PathElements(const std::u16string& path) {
  std::vector<std::u16string> elements;
  size_t from = 0;
  for (size_t tab; (tab = path.find(CTreeViewTable::kPathSeparator, from)) != std::u16string::npos; from = tab + 1)
    elements.push_back(path.substr(from, tab - from));
  elements.push_back(path.substr(from));
  return elements;
}

bool bSameText(const std::u16string& a, const std::u16string& b) { return nWideCompareNoCase(a.c_str(), b.c_str()) == 0; }

// A node added from another thread; the window's thread acts on it only
// while it is registered, for the time of the send.
struct SAddNodeRequest {
  const std::u16string* path;
  uint32_t mode;
  int32_t row;
};

}  // namespace

// Among the children, the first made of the text (by the nodes' own
// texts), or with an identifier the one that also carries it, each child
// found past its predecessor's subtree. A homonym put first or before
// another stands ahead of those made earlier.
int32_t CTreeViewTable::nFindChild(int32_t parent, const std::u16string& element) noexcept {
  const CTreeNode* node = pTreeNode(parent);
  if (!node) return -1;
  const SElement wanted = SplitElement(element);
  // The first child of the text, or the first child to look at.
  const int32_t first = wanted.hasIdentifier ? 1 : node->nFindChildByText(wanted.text.c_str(), true);
  if (first < 0) return -1;
  const int32_t end = parent == kTopLevel ? nGetRowCount() : parent + 1 + nDescendantCount(parent);
  const auto made = [this](int32_t row) {
    const CTreeNode* child = pRowTreeNode(row);
    return child ? child->creation : UINT32_MAX;
  };
  int32_t found = -1;
  for (int32_t child = parent + first; child < end; child += nDescendantCount(child) + 1) {
    if (!bSameText(nNodeText(child), wanted.text)) continue;
    if (wanted.hasIdentifier) {
      if (nNodeIdentifier(child) == wanted.identifier) return child;
    } else if (found < 0 || made(child) < made(found)) {
      found = child;
    }
  }
  return found;
}

int32_t CTreeViewTable::nFindNode(int32_t start, const std::u16string& path) noexcept {
  int32_t row = start;
  for (const std::u16string& element : PathElements(path))
    if ((row = nFindChild(row, element)) < 0) return -1;
  return row;
}

std::u16string CTreeViewTable::nNodePath(int32_t row, bool withIdentifiers) noexcept {
  if (!nRowNode(row)) return {};
  std::u16string path = ElementOf(row, withIdentifiers);
  for (int32_t above = nParentRow(row); above >= 0; above = nParentRow(above))
    path = ElementOf(above, withIdentifiers) + kPathSeparator + path;
  return path;
}

std::u16string CTreeViewTable::nSelectedPath(int32_t index, bool withIdentifiers) noexcept {
  const std::vector<int32_t>& selected = SelectedRows();
  if (index < 0 || size_t(index) >= selected.size()) return {};
  return nNodePath(selected[size_t(index)], withIdentifiers);
}

int32_t CTreeViewTable::nOrderedPlace(int32_t parent, const std::u16string& text) noexcept {
  int32_t low = 0, high = nChildCount(parent);
  // A new text goes after the equal ones.
  while (low < high) {
    const int32_t middle = low + (high - low) / 2;
    if (nWideCompareNoCase(nNodeText(nChildRow(parent, middle)).c_str(), text.c_str()) <= 0) low = middle + 1;
    else high = middle;
  }
  return low;
}

int32_t CTreeViewTable::nAddChild(int32_t parent, const std::u16string& element, uint32_t mode, bool* created) noexcept {
  *created = false;
  const SElement split = SplitElement(element);
  const std::u16string& text = split.text;
  // A node of the text stands in the way, the element's homonym first.
  if (!(mode & kAddHomonym)) {
    if (const int32_t existing = nFindChild(parent, element); existing >= 0) return existing;
    if (const int32_t existing = nFindChild(parent, text); existing >= 0) return existing;
  }
  int32_t place = -1;
  if (mode & kAddFirst) place = 0;
  else if (!(mode & kAddLast) && nChildCount(parent) >= 2) place = nOrderedPlace(parent, text);
  if (place >= 0 && place >= nChildCount(parent)) place = -1;
  const int32_t row = nInsertNodeRow(text, parent, place);
  *created = row >= 0;
  if (*created && split.hasIdentifier) bSetNodeIdentifier(row, split.identifier);
  return row;
}

int32_t CTreeViewTable::nAddNodeOnFieldThread(CField* field, int32_t request) noexcept {
  const uintptr_t address = uintptr_t(uint32_t(request));
  auto* view = dynamic_cast<CTreeViewTable*>(field);
  if (!view || !LivePrivateRequests().bContains(address)) return 0;
  auto* adding = reinterpret_cast<SAddNodeRequest*>(address);
  return view->bAddNode(*adding->path, adding->mode, &adding->row) ? 1 : 0;
}

bool CTreeViewTable::bAddNode(const std::u16string& path, uint32_t mode, int32_t* row) noexcept {
  if (bWindowOnOtherThread()) {
    SAddNodeRequest request{&path, mode, -1};
    const bool added = nRunOnWindowThread(&nAddNodeOnFieldThread, &request) == 1;
    if (row) *row = request.row;
    return added;
  }
  const std::vector<std::u16string> elements = PathElements(path);
  int32_t parent = kTopLevel;
  bool created = false;
  for (size_t n = 0; n < elements.size() && parent >= kTopLevel; ++n) {
    const bool last = n + 1 == elements.size();
    parent = nAddChild(parent, elements[n], last ? mode : kAddLast, &created);
  }
  if (row) *row = parent;
  if (created) LayOutTreeAgain();
  return created;
}

bool CTreeViewTable::bInsertNode(const std::u16string& sibling, const std::u16string& text, uint32_t mode,
                                 int32_t* inserted) noexcept {
  const int32_t row = nFindNode(kTopLevel, sibling);
  if (row < 0) return false;
  const int32_t parent = nParentRow(row) >= 0 ? nParentRow(row) : kTopLevel;
  if (!(mode & kAddHomonym) && nFindChild(parent, text) >= 0) return false;
  int32_t index = 0;
  while (nChildRow(parent, index) != row) ++index;
  const int32_t place = (mode & ~kAddHomonym) == kInsertBefore ? index : index + 1;
  const int32_t made = nInsertNodeRow(text, parent, place < nChildCount(parent) ? place : -1);
  if (made < 0) return false;
  if (inserted) *inserted = made;
  // The insertion laid the tree out; it is laid out again only when a
  // branch opened.
  bool opened = false;
  for (CTreeNode* above = pTreeNode(parent); above && above->parent; above = above->parent) {
    opened = opened || !above->bExpanded();
    above->state |= kExpandedFlag | kUserExpandedFlag;
  }
  if (opened) RefreshTree();
  return true;
}

bool CTreeViewTable::bModifyNode(const std::u16string& path, const std::u16string* text) noexcept {
  const int32_t row = nFindNode(kTopLevel, path);
  if (row < 0) return false;
  if (text) return bSetNodeText(row, *text);
  InvalidateFromRow(row);
  return true;
}

int32_t CTreeViewTable::nCountNodes(const std::u16string& path, bool childrenOnly) noexcept {
  if (path.empty()) return childrenOnly ? nTopLevelCount() : nGetRowCount();
  const int32_t row = nFindNode(kTopLevel, path);
  if (row < 0) return -1;
  return childrenOnly ? nChildCount(row) : nDescendantCount(row);
}

void CTreeViewTable::CollapseAllUnder(int32_t row) noexcept {
  if (!nRowNode(row)) return;
  for (int32_t at = row + nDescendantCount(row); at >= row; --at)
    if (CTreeNode* node = pTreeNode(at)) node->state &= ~kExpandedFlag;
  RefreshTree();
}

int32_t CTreeViewTable::nNodeState(int32_t row) noexcept {
  const CTreeNode* node = pRowTreeNode(row);
  if (!node) return 2;
  if (!node->lastChild) return node->state & kUserExpandedFlag ? 1 : 2;
  return node->bExpanded() && node->bIsShown() ? 1 : 2;
}

void CTreeViewTable::SortNodes(const std::u16string& path, uint32_t direction) noexcept {
  const int32_t parent = path.empty() ? kTopLevel : nFindNode(kTopLevel, path);
  if (!path.empty() && parent < 0) return;
  SortChildren({{0, direction == kSortIncreasing}}, parent, path.empty());
}
