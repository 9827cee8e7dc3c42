/*
 * Sets up and tears down the table field and registers its kind, with that of its cells, in the
 * control factory. The table holds one reference on each column and owns its search box, search
 * index and the record of a row being added, all given up in the destructor. Two lookups turn a
 * cell or reserved row number into a pointer, or null when out of range.
 */
#include "controls/tables/table/Table.h"

#include <new>

#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/lists/content/ListRow.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/language/FontDescription.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/cells/CellObject.h"
#include "controls/tables/painting/TablePainter.h"
#include "controls/tables/search/TableSearchBox.h"

int32_t CTable::nCreate(IFieldWindowPart** out) noexcept { return nCreateFieldOfKind<CTable>(out); }

// The table's cells come with it.
void InstallTableKind() noexcept {
  SetKindCreator(CTable::kControlType, CTable::nCreate);
  InstallCellObjectKind();
}

CTable::CTable() noexcept {
  for (int32_t kind = 0; kind < 3; ++kind) {
    calculation[kind].owner = this;
    calculation[kind].kind = kind;
  }
  displayOrder.reserve(8);
}

CFieldPainter* CTable::pMakeOwnPainter() noexcept { return new (std::nothrow) CTablePainter(this); }

// The editors' windows go before their columns.
CTable::~CTable() {
  DropSearchBox();
  // The editor is reached through its column, so this loop must finish before the references are
  // released.
  for (CTableColumn* column : columns)
    if (CField* cell = column->pCell(); cell && cell->hWnd()) cell->DestroyOwnWindow();
  for (CTableColumn* column : columns) column->nReleaseReference();
  if (newRowRecord) newRowRecord->Release();
  ReplaceSearchIndex(nullptr);
  if (fontDescription_) ReleaseDescriptionFont(*fontDescription_);
}

STableCell* CTable::pCellAt(std::vector<STableCell>& cells, int32_t c) noexcept {
  if (c < 0 || size_t(c) >= cells.size()) return nullptr;
  return &cells[size_t(c)];
}

STableCalculationRow* CTable::pCalculationRow(int32_t row) noexcept {
  // The reserved numbers are consecutive: kCountRow less kSumRow is 1, the index of the count row.
  if (row < kSumRow || row > kAverageRow) return nullptr;
  return &calculation[row - kSumRow];
}
