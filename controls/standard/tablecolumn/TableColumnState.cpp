// The column's state (property 22): it may show or hide the column first,
// then goes to the cell field, whose editor is enabled only while the
// column takes input; the table repaints.
#include "common/values/CTypedValue.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"
#include "platform/ui/Window.h"

namespace {

constexpr int32_t kShowFirst = 0x4000, kHidden = 2, kActive = 0;

}  // namespace

void CTableColumn::SetState(int32_t value) noexcept {
  if (value & kShowFirst) SetVisible(true);
  if (value == kHidden) SetVisible(false);
  const int32_t state = value & ~kShowFirst;
  columnState = state;
  if (cell_ && state != kHidden) {
    CTypedValue cellState;
    cellState.SetInt32(state);
    cell_->SetProperty22(&cellState);
    const bool takesInput = state == kActive && visible && table_ && table_->bCanEdit(CTable::kByKey);
    if (cell_->hWnd()) platform::ui::EnableWindow(cell_->hWnd(), takesInput);
  }
  RepaintTable();
}

ILanguageObject* CTableColumn::SetProperty22(CTypedValue* value) noexcept {
  int32_t state = 0;
  value->nGetInt32(&state);
  SetState(state);
  return this;
}

ILanguageObject* CTableColumn::GetProperty22(CTypedValue* out) noexcept {
  out->SetInt32(columnState);
  return this;
}
