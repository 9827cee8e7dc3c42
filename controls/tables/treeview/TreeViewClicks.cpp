// A tree view's presses and keys: after the hierarchical table's handling,
// a press in the rows runs the field's action event, and a press on a
// node's check box, or the space key on the current node, runs the check
// event; a double tap runs the double-click event after the hierarchical
// table's switch. A key that switched a node widens the column to the
// field again; a new size of the field gives the column its width.
#include <algorithm>

#include "controls/objectmodel/interaction/InteractionHandler.h"
#include "controls/standard/options/CheckBoxCell.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/treeview/TreeViewTable.h"
#include "platform/ui/Input.h"

namespace ui = platform::ui;

bool CTreeViewTable::bShowsNodeCheckBoxes() const noexcept { return checkBoxes && !editableTexts; }

bool CTreeViewTable::bOnNodeCheckBox(int32_t x, int32_t y) noexcept {
  const int32_t row = horizontal ? -1 : nRowAtPoint(x, y);
  const CTableColumn* column = pGetColumn(treeColumn);
  auto* box = dynamic_cast<CCheckBoxCell*>(column ? column->pCell() : nullptr);
  if (!bShowsNodeCheckBoxes() || row < 0 || !box || nColumnAtX(x, row) != treeColumn) return false;
  const ui::Rect square = CheckSquareAt(row, treeColumn, *box);
  return x >= square.left && x < square.right && y >= square.top && y < square.bottom;
}

void CTreeViewTable::OnCellAreaButtonDown(int32_t x, int32_t y, uint32_t buttons, uint32_t modifiers) noexcept {
  // The place is judged before the press may scroll or switch a branch.
  const bool onCheckBox = bOnNodeCheckBox(x, y);
  CHierarchicalTable::OnCellAreaButtonDown(x, y, buttons, modifiers);
  if (!bHasLiveWindow() || nGetRowCount() == 0) return;
  bRunEvent(kEventAction);
  if (onCheckBox && bHasLiveWindow()) bRunEvent(kEventNodeCheck);
}

void CTreeViewTable::RunDoubleClickAction(int32_t x, int32_t y) noexcept {
  CHierarchicalTable::RunDoubleClickAction(x, y);
  if (bHasLiveWindow()) bRunEvent(CClickHandler::kEventDoubleClick);
}

void CTreeViewTable::OnTableKeyDown(uint32_t key, uint32_t keyData) noexcept {
  CHierarchicalTable::OnTableKeyDown(key, keyData);
  if (key == ui::VK_SPACE && bShowsNodeCheckBoxes() && bHasLiveWindow()) bRunEvent(kEventNodeCheck);
}

void CTreeViewTable::ResizeTo(int32_t width, int32_t height) noexcept {
  CHierarchicalTable::ResizeTo(width, height);
  if (CTableColumn* column = pGetColumn(0)) column->SetWidth(nWidth);
  RefreshTree();
}

void CTreeViewTable::AfterKeyboardToggle() noexcept {
  if (CTableColumn* column = pGetColumn(0)) column->SetWidth(std::max(nWidth, column->nWidth()));
  RefreshTree();
}
