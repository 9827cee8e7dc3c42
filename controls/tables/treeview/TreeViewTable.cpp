#include "controls/tables/treeview/TreeViewTable.h"

#include "controls/lists/companions/FieldHandler.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/standard/options/CheckBoxCell.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/appearance/TableAppearance.h"

namespace {

// The table's events with the check (17), click (18), double click (31)
// and expand (36) events of the nodes.
constexpr int32_t kElementList0[] = {14, 35, 15, 16, 17, 33, 18, 30, 31, 36, 19, 20, 21, -1};
constexpr int32_t kSingleSelectionWithInput = 3;

bool bName(CTreeNode* node, const std::u16string& text) noexcept {
  try {
    node->texts[0] = text;
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

int32_t CTreeViewTable::nCreate(IFieldWindowPart** out) noexcept { return nCreateFieldOfKind<CTreeViewTable>(out); }

void InstallTreeViewKind() noexcept {
  SetKindCreator(CTreeViewTable::kControlType, CTreeViewTable::nCreate);
  RegisterFieldCall(CTreeViewTable::nAddNodeOnFieldThread);
}

// Nodes are added by path, never typed on a row at the bottom.
CTreeViewTable::CTreeViewTable() noexcept {
  selectionMode = kSingleSelectionWithInput;
  addRowPlaceholder = 0;
  newNodesCollapsed = 1;
}

const int32_t* CTreeViewTable::pElementList0() noexcept { return kElementList0; }

bool CTreeViewTable::bSelectionEnabled() noexcept {
  return nGetRowCount() > 0 && CHierarchicalTable::bSelectionEnabled();
}

int32_t CTreeViewTable::nRootMode() noexcept { return Appearance().linesAtRoot ? kRootLines : kNoRootBox; }

void CTreeViewTable::AfterCreate(uint32_t* flags, uint32_t wParam, int32_t lParam) noexcept {
  // The column comes first: a view bound to a file fills as its window is
  // made, and a column added later would delete the rows.
  BuildTreeColumn();
  CHierarchicalTable::AfterCreate(flags, wParam, lParam);
}

uint32_t CTreeViewTable::nTreeColumnKind() const noexcept {
  if (editableTexts) return CTableColumn::kEditCell;
  if (checkBoxes) return CTableColumn::kCheckCell;
  return multiLineTexts ? CTableColumn::kEditCell : CTableColumn::kStaticCell;
}

void CTreeViewTable::BuildTreeColumn() noexcept {
  const bool wantsCheckColumn = checkBoxes && !editableTexts;
  if (const CTableColumn* first = pGetColumn(0);
      first && bContainerState() && (first->nCellKind() == CTableColumn::kCheckCell) != wantsCheckColumn)
    DeleteColumn(0);
  if (nColumnCount() == 0 && !pAddColumn(u"Arbre", nTreeColumnKind())) return;
  treeColumn = 0;
  // Its width setting stays the default (100); its width is the field's.
  CTableColumn* column = pGetColumn(0);
  if (column) column->SetWidth(nWidth);
  // With the check box option the node checks take a third, mixed state.
  if (auto* box = dynamic_cast<CCheckBoxCell*>(column ? column->pCell() : nullptr);
      box && bShowsNodeCheckBoxes() && checkBoxOption)
    box->SetThreeState(true);
  RefreshTree();
}

std::u16string CTreeViewTable::nNodeText(int32_t row) noexcept {
  if (!bNodesNamed()) return CellText(0, row);
  const CTreeNode* node = pRowTreeNode(row);
  return node ? node->texts[0] : std::u16string();
}

bool CTreeViewTable::bSetNodeText(int32_t row, const std::u16string& text) noexcept {
  CTreeNode* node = pRowTreeNode(row);
  if (!node) return false;
  if (bNodesNamed() ? !bName(node, text) : !bWriteCellText(0, row, text)) return false;
  InvalidateFromRow(row);
  return true;
}

int32_t CTreeViewTable::nInsertNodeRow(const std::u16string& text, int32_t parent, int32_t position) noexcept {
  // The new record takes the text as its node's name; then the cell
  // holds the check state.
  const int32_t row = nInsertRow(text, parent, position);
  if (row >= 0 && bNodesNamed()) bWriteCellText(0, row, kUncheckedCell);
  return row;
}

void CTreeViewTable::AfterRowFromValues(int32_t row, const RowValues& values) noexcept {
  if (!bNodesNamed() || values.empty()) return;
  try {
    bSetNodeText(row, CTableColumn::TextOf(values[0]));
  } catch (...) {
  }
  bWriteCellText(0, row, kUncheckedCell);
}

bool CTreeViewTable::bCheckCellLabel(int32_t row, int32_t column, std::u16string* label) noexcept {
  if (column != treeColumn || !bNodesNamed() || !pRowTreeNode(row)) return false;
  *label = nNodeText(row);
  return true;
}

int32_t CTreeViewTable::nCompareRowsByValue(int32_t rowA, int32_t rowB, int32_t column) noexcept {
  if (column != 0 || !bNodesNamed()) return CHierarchicalTable::nCompareRowsByValue(rowA, rowB, column);
  return nCompareCells(nNodeText(rowA), nNodeText(rowB), column);
}
