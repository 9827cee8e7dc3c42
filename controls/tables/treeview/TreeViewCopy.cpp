// Copying a tree view's node with its whole subtree under another node.
#include <string>
#include <vector>

#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/tables/treeview/TreeViewTable.h"

namespace {

void Refuse(CXError* error, uint32_t code, const std::u16string& path = {}) {
  if (error) RaiseControlsError(error, code, CTreeViewTable::ShownPath(path).c_str());
}

}  // namespace

std::u16string CTreeViewTable::ShownPath(const std::u16string& path) {
  std::u16string shown;
  for (char16_t c : path) shown += c == kPathSeparator ? std::u16string(u"+TAB+") : std::u16string(1, c);
  return shown;
}

bool CTreeViewTable::bCopyNode(const std::u16string& source, const std::u16string& destination, uint32_t mode,
                               CXError* error) noexcept {
  if (source.empty()) return Refuse(error, kErrNoSourceNode), false;
  const int32_t from = nFindNode(kTopLevel, source);
  if (from < 0) return Refuse(error, kErrNodePathNotFound, source), false;
  const int32_t target = destination.empty() ? kTopLevel : nFindNode(kTopLevel, destination);
  // The branch is told by the rows, so that a sibling whose text merely
  // starts with the source's is not taken for a descendant.
  if (target >= 0 && (target == from || bIsAncestor(from, target))) return Refuse(error, kErrMoveIntoOwnBranch), false;
  if (target < 0 && !destination.empty()) return Refuse(error, kErrNodePathNotFound, destination), false;
  if (!(mode & kAddHomonym) && nFindChild(target, nNodeText(from)) >= 0)
    return Refuse(error, kErrNodeTextInUse, nNodeText(from)), false;
  // The branch's texts, identifiers, image names and depths are taken
  // first: the rows move as the copy is made.
  struct SCopied {
    int32_t depth;
    std::u16string text, identifier, images[2];
  };
  std::vector<SCopied> branch;
  try {
    for (int32_t row = from, last = from + nDescendantCount(from); row <= last; ++row) {
      const CTreeNode* node = pTreeNode(row);
      if (!node) return false;
      branch.push_back({nLevel(row) - nLevel(from), nNodeText(row), node->texts[kIdentifierText],
                        {node->imageNames[kCollapsedImage], node->imageNames[kExpandedImage]}});
    }
  } catch (...) {
    return false;
  }
  std::vector<int32_t> parents{target};
  bool created = false;
  for (size_t n = 0; n < branch.size(); ++n) {
    const SCopied& copied = branch[n];
    parents.resize(size_t(copied.depth) + 1);
    const int32_t row = nAddChild(parents.back(), copied.text, n == 0 ? mode : kAddLast | kAddHomonym, &created);
    if (!created) return false;
    if (!bSetNodeIdentifier(row, copied.identifier) ||
        !bSetNodeImages(row, &copied.images[kCollapsedImage], &copied.images[kExpandedImage]))
      return false;
    parents.push_back(row);
  }
  // The copy's ancestors stay open only where the user opened them.
  for (CTreeNode* above = pTreeNode(target); above && above->parent; above = above->parent)
    if (!(above->state & kUserExpandedFlag)) above->state &= ~kExpandedFlag;
  RefreshTree();
  return true;
}
