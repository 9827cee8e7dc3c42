#include "controls/tables/treeview/TreeCell.h"

#include <new>
#include <string>

#include "common/values/CTypedValue.h"
#include "controls/tables/cells/CellAttributes.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/treeview/TreeViewTable.h"

CTreeCell67* CTreeCell67::pMake(CTreeViewTable* table, int32_t row, int32_t column) noexcept {
  return new (std::nothrow) CTreeCell67(table, row, column);
}

CTreeCell67::CTreeCell67(CTreeViewTable* table, int32_t row, int32_t column) noexcept
    : CIndexedObject54(table, row, column) {}

CTreeViewTable* CTreeCell67::pTree() const noexcept { return static_cast<CTreeViewTable*>(pTable()); }

ILanguageObject* CTreeCell67::SetProperty5(CTypedValue* value) noexcept {
  const int32_t row = nWrittenRow();
  if (row >= 0) pTree()->bSetNodeText(row, CTableColumn::TextOf(*value));
  return this;
}

ILanguageObject* CTreeCell67::GetProperty5(CTypedValue* out) noexcept {
  const int32_t row = nReadRow();
  try {
    out->SetString(row >= 0 ? pTree()->nNodeText(row).c_str() : u"");
  } catch (...) {
    out->SetString(u"");
  }
  return this;
}

ILanguageObject* CTreeCell67::SetProperty147(CTypedValue* value) noexcept {
  const int32_t row = nWrittenRow();
  if (row < 0 || row >= pTree()->nGetRowCount()) return this;
  if (BoolOf(value)) pTree()->CollapseRow(row, false);
  else pTree()->ExpandRow(row, false);
  return this;
}

ILanguageObject* CTreeCell67::GetProperty147(CTypedValue* out) noexcept {
  const int32_t row = nReadRow();
  out->SetBoolean(row >= 0 && row < pTree()->nGetRowCount() && !pTree()->bIsExpanded(row));
  return this;
}

ILanguageObject* CTreeCell67::SetImageName(CTypedValue* value, bool expanded) noexcept {
  const int32_t row = nWrittenRow();
  if (row < 0 || row >= pTree()->nGetRowCount()) return this;
  try {
    const std::u16string name = CTableColumn::TextOf(*value);
    pTree()->bSetNodeImages(row, expanded ? nullptr : &name, expanded ? &name : nullptr);
  } catch (...) {
  }
  return this;
}

ILanguageObject* CTreeCell67::GetImageName(CTypedValue* out, bool expanded) noexcept {
  const int32_t row = nReadRow();
  const CTreeNode* node = row >= 0 ? pTree()->pTreeNode(row) : nullptr;
  const int32_t slot = expanded ? CHierarchicalTable::kExpandedImage : CHierarchicalTable::kCollapsedImage;
  out->SetString(node ? node->imageNames[slot].c_str() : u"");
  return this;
}
