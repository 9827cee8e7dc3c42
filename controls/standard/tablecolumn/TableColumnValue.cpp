// A column's value: the cell of its table's current row.
#include "common/values/CTypedValue.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"

ILanguageObject* CTableColumn::GetProperty1(CTypedValue* out) noexcept {
  const int32_t column = table_ ? table_->nColumnIndex(this) : -1;
  if (column < 0) out->SetString(u"");
  else table_->GetCellValue(column, table_->nGetCurrentRow(), out);
  return this;
}

ILanguageObject* CTableColumn::SetProperty1(CTypedValue* value) noexcept {
  const int32_t column = table_ ? table_->nColumnIndex(this) : -1;
  if (column < 0 || !table_->bWriteCellText(column, table_->nGetCurrentRow(), TextOf(*value))) return this;
  if (table_->editing && cell_ && cell_->hWnd()) cell_->SetProperty1(value);
  return this;
}
