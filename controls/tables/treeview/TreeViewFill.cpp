// The tree view filled from its source: the first entry of its level
// source list names the file (field 1), the key it is read in (field 2)
// and the item whose texts are the nodes' paths (field 3); the view then
// holds the file in memory, a node for each record's path.
#include <string>
#include <vector>

#include "controls/lists/content/ListContent.h"
#include "controls/lists/content/ListRow.h"
#include "controls/tables/tree/LevelSourceList.h"
#include "controls/tables/treeview/TreeViewTable.h"

void CTreeViewTable::TakeLevelSource() noexcept {
  CLevelSourceList list;
  list.text = levelSources;
  std::u16string file, key, item;
  std::u16string* fields[CLevelSourceList::kFields] = {&file, &key, &item, nullptr, nullptr};
  list.GetEntry(0, fields);
  if (file.empty()) return;
  linkedFile = file;
  browseItem = initialBrowseItem = CLevelSourceList::ItemName(key);
  displayedItem = CLevelSourceList::ItemName(item);
  fillMode = CListContent::VariableNameOf(file).empty() ? kFillMemory : kFillVariable;
}

int32_t CTreeViewTable::nMissingNodes(const std::u16string& path) noexcept {
  int32_t row = kTopLevel, missing = 0;
  size_t from = 0;
  for (bool last = false; !last;) {
    const size_t tab = path.find(kPathSeparator, from);
    last = tab == std::u16string::npos;
    // Below a missing node every node is missing.
    if (!missing) row = nFindChild(row, path.substr(from, last ? std::u16string::npos : tab - from));
    if (missing || row < 0) ++missing;
    from = tab + 1;
  }
  return missing;
}

int32_t CTreeViewTable::nAddTreeNode(const std::u16string& path, int32_t position, int64_t room) noexcept {
  const int32_t missing = nMissingNodes(path);
  if (missing > room) {
    Content().FreeRowPosition(position);
    return kTooManyNodes;
  }
  const int32_t before = nGetRowCount();
  int32_t row = -1;
  bAddNode(path, kAddLast, &row);
  CListRow* node = nRowNode(row);
  if (!node) {
    Content().FreeRowPosition(position);
    return kNodeFailed;
  }
  // A node stands for the first record of its path.
  if (node->position == listsource::kNoPosition) node->position = position;
  else Content().FreeRowPosition(position);
  return nGetRowCount() - before;
}
