// A column's value: the cell of its table's current row.
#include "common/values/CTypedValue.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"

ILanguageObject* CTableColumn::GetProperty1(CTypedValue* out) noexcept {
  const int32_t column = table_ ? table_->nColumnIndex(this) : -1;
  if (column < 0) out->SetString(u"");
  else table_->GetCellValue(column, table_->nValueRow(), out);
  return this;
}

ILanguageObject* CTableColumn::SetProperty1(CTypedValue* value) noexcept {
  const int32_t column = table_ ? table_->nColumnIndex(this) : -1;
  const int32_t row = table_->nValueRow();
  if (column < 0 || !table_->bWriteCellText(column, row, TextOf(*value))) return this;
  if (table_->editing && row == table_->nGetCurrentRow() && cell_ && cell_->hWnd()) cell_->SetProperty1(value);
  return this;
}
