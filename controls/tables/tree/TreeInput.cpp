// The keys and clicks of the tree column: Left, Right and the number
// pad's +, - and * expand and collapse the current node; a click on a
// node's expand box switches it.
#include "controls/tables/tree/HierarchicalTable.h"
#include "platform/ui/Input.h"

namespace ui = platform::ui;

namespace {

constexpr uint32_t kPadMultiply = 0x6A, kPadPlus = 0x6B, kPadMinus = 0x6D;
// A click this far right of the box lands on the node's image: swallowed.
constexpr int32_t kImageReach = 16;

}  // namespace

void CHierarchicalTable::OnTableKeyDown(uint32_t key, uint32_t keyData) noexcept {
  const int32_t row = nCaretRow();
  const bool wasExpanded = bIsExpanded(row);
  OnTreeKey(key, keyData, row);
  if (bHasLiveWindow() && bIsExpanded(row) != wasExpanded) AfterKeyboardToggle();
}

void CHierarchicalTable::OnTreeKey(uint32_t key, uint32_t keyData, int32_t row) noexcept {
  switch (key) {
    case ui::VK_LEFT:
      if (row >= 1 && !(bHasChildren(row) && bIsExpanded(row)) && nParentRow(row) >= 0) {
        const int32_t parent = nParentRow(row);
        SetCurrentAndSelect(parent);
        EnsureRowVisible(parent);
        return;
      }
      return CollapseRow(row, true);
    case ui::VK_RIGHT:
    case kPadMultiply:
    case kPadPlus:
      return ExpandRow(row, true);
    case kPadMinus:
      return CollapseRow(row, true);
    default:
      return CTable::OnTableKeyDown(key, keyData);
  }
}

void CHierarchicalTable::OnCellAreaButtonDown(int32_t x, int32_t y, uint32_t buttons, uint32_t modifiers) noexcept {
  const int32_t row = horizontal ? -1 : nRowAtPoint(x, y);
  const int32_t level = nLevel(row);
  if (row < 0 || nColumnAtX(x, row) != treeColumn || bIsRowLocked(row) || !bHasChildren(row) ||
      (level == 0 && nRootMode() == 0))
    return CTable::OnCellAreaButtonDown(x, y, buttons, modifiers);
  const ui::Rect cell = GetCellRect(row, nFindInColumnOrder(treeColumn));
  const ui::Rect box = GetTreeBoxRect(level, cell.left, cell);
  if (x < cell.left || x >= box.right + kImageReach) return CTable::OnCellAreaButtonDown(x, y, buttons, modifiers);
  if (x <= box.left || x >= box.right) return;
  if (!bIsRowSelected(row) && bSelectOnBoxClick()) {
    SetCurrentAndSelect(row);
    if (!bIsRowSelected(row)) return;
  }
  ToggleRow(row, true);
}

void CHierarchicalTable::RunDoubleClickAction(int32_t x, int32_t y) noexcept {
  const int32_t row = horizontal ? -1 : nRowAtPoint(x, y);
  if (row < 0 || nColumnAtX(x, row) != treeColumn || (editing && editColumn != treeColumn)) return;
  if (!bHasChildren(row) && !bToggleLeafOnClick()) return;
  // The press that follows the double tap switches a node on its box.
  const ui::Rect cell = GetCellRect(row, nFindInColumnOrder(treeColumn));
  if (x < GetTreeBoxRect(nLevel(row), cell.left, cell).right + kImageReach) return;
  ToggleRow(row, true);
}
