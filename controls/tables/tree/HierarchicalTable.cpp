/*
 * Registers the hierarchical table's kind, makes its columns and works out the geometry of the
 * tree column. A row's level gives its indentation, which the table asks for as the cell's text
 * indent. nRootMode shifts both the indents and the expand boxes, so the two formulas must change
 * together.
 */
#include "controls/tables/tree/HierarchicalTable.h"

#include "controls/lists/companions/FieldHandler.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/standard/tablecolumn/PropertyColumn.h"
#include "controls/tables/tree/HierarchicalColumn.h"
#include "controls/tables/tree/TreeColumnPainter.h"

namespace ui = platform::ui;

namespace {

// The table's events with the expand event (36) after its cell events.
constexpr int32_t kElementList0[] = {14, 35, 33, 15, 16, 19, 20, 21, 36, 22, 23, 24, 25, -1};

}  // namespace

int32_t CHierarchicalTable::nCreate(IFieldWindowPart** out) noexcept {
  return nCreateFieldOfKind<CHierarchicalTable>(out);
}

// The insertion is registered too, since nRunOnWindowThread sends registered calls.
void InstallHierarchicalTableKind() noexcept {
  SetKindCreator(CHierarchicalTable::kControlType, CHierarchicalTable::nCreate);
  RegisterFieldCall(CHierarchicalTable::nInsertOnFieldThread);
}

const int32_t* CHierarchicalTable::pElementList0() noexcept { return kElementList0; }

// The result may be null when memory runs out.
CTableColumn* CHierarchicalTable::pCreateColumn(const std::u16string& name, uint32_t type) noexcept {
  if (type == CTableColumn::kDialogCell || type == CPropertyColumn::kControlType)
    return CTable::pCreateColumn(name, type);
  return CHierarchicalColumn::pMake(this, name, type);
}

// With a box at the root every level is one step further in.
int32_t CHierarchicalTable::nIndentOfLevel(int32_t level) noexcept {
  if (level < 0) return 0;
  const bool rootBox = nRootMode() != 0;
  if (level == 0 && !rootBox) return nodeImageWidth;
  // With the 16-pixel image width, levels 0, 1 and 2 give 36, 52 and 68 with a root box, and 16,
  // 36 and 52 without.
  return nodeImageWidth + kLevelStep * level + kTextGap - (rootBox ? 0 : kLevelStep);
}

int32_t CHierarchicalTable::nRowIndent(int32_t row) noexcept {
  if (row == -1) return bContainerState() ? nIndentOfLevel(0) : 0;
  return nIndentOfLevel(nLevel(row));
}

int32_t CHierarchicalTable::nCellTextIndent(int32_t row, int32_t column) noexcept {
  return column == treeColumn ? nRowIndent(row) : 0;
}

int32_t CHierarchicalTable::nColumnMinimumWidth(int32_t column) noexcept {
  // This replaces the table's own minimum for the tree column: 16 + 20 = 36 by default.
  return column == treeColumn ? nodeImageWidth + kTextGap : CTable::nColumnMinimumWidth(column);
}

ui::Rect CHierarchicalTable::GetTreeBoxRect(int32_t level, int32_t left, const ui::Rect& row) noexcept {
  // Without root boxes, level 1 starts at left + 16 + 16 - 32, the cell's edge; level 0 would fall
  // 16 pixels before it.
  const int32_t start = nRootMode() != 0 ? left + kLevelStep * level
                                         : left + nodeImageWidth + kLevelStep * level - 2 * kLevelStep;
  return {start, row.top, start + kBoxWidth, row.bottom};
}

int32_t CHierarchicalTable::nPaintBeforeCellText(CPaintContext& context, int32_t row, int32_t column,
                                                 const ui::Rect& cell) noexcept {
  if (column != treeColumn) return 0;
  return CTreeColumnPainter(this).nPaintBeforeText(context, row, cell);
}
