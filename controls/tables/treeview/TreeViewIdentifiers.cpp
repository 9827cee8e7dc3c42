// A tree view's node identifiers: the text each node may keep beside its
// own to tell homonyms apart, written in a path element between two
// escape-"I" markers, and the search of a node by its identifier.
#include <string>

#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/tables/cells/CellAttributes.h"
#include "controls/tables/treeview/TreeViewTable.h"

namespace {

constexpr char16_t kMarker[] = u"\x1bI";

}  // namespace

CTreeViewTable::SElement CTreeViewTable::SplitElement(const std::u16string& element) {
  const size_t open = element.find(kMarker);
  if (open == std::u16string::npos) return {element, {}, false};
  const size_t start = open + 2, close = element.find(kMarker, start);
  const size_t end = close == std::u16string::npos ? element.size() : close;
  return {element.substr(0, open), element.substr(start, end - start), true};
}

std::u16string CTreeViewTable::nNodeIdentifier(int32_t row) noexcept {
  const CTreeNode* node = pRowTreeNode(row);
  return node ? node->texts[kIdentifierText] : std::u16string();
}

bool CTreeViewTable::bSetNodeIdentifier(int32_t row, const std::u16string& identifier) noexcept {
  CTreeNode* node = pRowTreeNode(row);
  if (!node) return false;
  try {
    node->texts[kIdentifierText] = identifier;
    return true;
  } catch (...) {
    return false;
  }
}

std::u16string CTreeViewTable::ElementOf(int32_t row, bool withIdentifier) {
  std::u16string element = nNodeText(row);
  if (withIdentifier) element += kMarker + nNodeIdentifier(row) + kMarker;
  return element;
}

namespace {

// The kinds of the search: which nodes are compared, through the whole
// subtree or among the direct children only.
constexpr int32_t kDeepBranches = 13, kDeepLeaves = 14, kDeepAll = 27;
constexpr int32_t kChildBranches = 24, kChildLeaves = 25, kChildAll = 38;

}  // namespace

std::u16string CTreeViewTable::nFindByIdentifier(const std::u16string& path, const std::u16string& identifier,
                                                 int32_t kind, CXError* error) noexcept {
  const bool deep = kind == kDeepBranches || kind == kDeepLeaves || kind == kDeepAll;
  if (!deep && kind != kChildBranches && kind != kChildLeaves && kind != kChildAll) {
    if (error) RaiseControlsError(error, kErrBadSearchKind);
    return {};
  }
  const int32_t start = path.empty() ? kTopLevel : nFindNode(kTopLevel, path);
  if (start < 0 && !path.empty()) {
    if (error) RaiseControlsError(error, kErrTreePathExpected);
    return {};
  }
  const auto matches = [&](int32_t row) {
    const bool branch = bHasChildren(row);
    if ((kind == kDeepBranches || kind == kChildBranches) && !branch) return false;
    if ((kind == kDeepLeaves || kind == kChildLeaves) && branch) return false;
    return nNodeIdentifier(row) == identifier;
  };
  if (deep && start >= 0 && matches(start)) return nNodePath(start, true);
  // The rows below the start stand in depth-first order already.
  const int32_t first = start < 0 ? 0 : start + 1;
  const int32_t end = start < 0 ? nGetRowCount() : start + 1 + nDescendantCount(start);
  const int32_t childLevel = start < 0 ? 0 : nLevel(start) + 1;
  for (int32_t row = first; row < end; ++row)
    if ((deep || nLevel(row) == childLevel) && matches(row)) return nNodePath(row, true);
  return {};
}
