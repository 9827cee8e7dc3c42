// Walking a tree view's nodes: depth first for the language's listing
// procedure (each node with its parent's path and its level, until the
// visitor asks to stop), and one node's children one at a time.
#include <string>
#include <utility>

#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/tables/treeview/TreeViewTable.h"

int32_t CTreeViewTable::nListNodes(const std::u16string& path, const NodeVisitor& visit,
                                   bool withIdentifiers) noexcept {
  const int32_t start = path.empty() ? kTopLevel : nFindNode(kTopLevel, path);
  if (start < 0 && !path.empty()) return 0;
  const std::u16string prefix = path.empty() ? std::u16string() : nNodePath(start, withIdentifiers) + kPathSeparator;
  SListing listing{visit, withIdentifiers};
  ListChildren(start, prefix, 1, listing);
  return listing.visited;
}

void CTreeViewTable::ListChildren(int32_t parent, const std::u16string& parentPath, int32_t level,
                                  SListing& listing) noexcept {
  // The rows are read again after each visit: the procedure may change the tree.
  for (int32_t n = 0; listing.going; ++n) {
    const int32_t child = nChildRow(parent, n);
    if (child < 0) return;
    const std::u16string element = ElementOf(child, listing.withIdentifiers);
    ++listing.visited;
    listing.going = listing.visit(parentPath, element, level);
    if (!listing.going) return;
    const int32_t again = nChildRow(parent, n);
    if (again < 0) return;
    ListChildren(again, parentPath + element + kPathSeparator, level + 1, listing);
  }
}

std::u16string CTreeViewTable::nNextChild(const std::u16string& path, uint32_t mode, CXError* error) noexcept {
  int32_t parent = path.empty() ? kTopLevel : nFindNode(kTopLevel, path);
  if (parent < 0 && !path.empty()) return {};
  auto held = [this](int32_t node) {
    auto at = childCursor.begin();
    while (at != childCursor.end() && at->first != node) ++at;
    return at;
  };
  auto cursor = held(parent);
  std::u16string enumerated = path;
  int32_t index = 0;
  if (mode != kRestartChildren) {
    // A node never enumerated goes on with the enumeration of the path given last.
    if (cursor == childCursor.end() && enumeratedPath_) {
      enumerated = *enumeratedPath_;
      parent = enumeratedPath_->empty() ? kTopLevel : nFindNode(kTopLevel, *enumeratedPath_);
      cursor = parent < 0 && !enumeratedPath_->empty() ? childCursor.end() : held(parent);
    }
    if (cursor == childCursor.end()) {
      if (error) RaiseControlsError(error, kErrEnumerationNotStarted, ShownPath(path).c_str(), pszGetName());
      return {};
    }
    index = cursor->second + 1;
  }
  try {
    if (cursor != childCursor.end()) cursor->second = index;
    else childCursor.push_back({parent, index});
    enumeratedPath_ = std::move(enumerated);
  } catch (...) {
    return {};
  }
  const int32_t child = nChildRow(parent, index);
  return child < 0 ? std::u16string() : nNodeText(child);
}
