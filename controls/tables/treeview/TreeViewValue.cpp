// The tree view's value: the selected node counted among the shown rows;
// and its check box option (90), which the tree column takes when made.
#include <vector>

#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/tables/treeview/TreeViewTable.h"
#include "common/values/CTypedValue.h"

ILanguageObject* CTreeViewTable::GetProperty1(CTypedValue* out) noexcept {
  const int32_t selected = nSelectedRow();
  const int32_t index = hWnd() && selected >= 0 ? nVisibleIndex(selected) : -1;
  out->SetInt32(index < 0 ? -1 : index + 1);
  return this;
}

ILanguageObject* CTreeViewTable::SetProperty1(CTypedValue* value) noexcept {
  const int32_t wanted = IntOf(value);
  const int32_t row = wanted > 0 ? nStepShownRows(0, wanted - 1) : -1;
  if (row >= 0 && nVisibleIndex(row) == wanted - 1) {
    SetCurrentAndSelect(row);
    return this;
  }
  const std::vector<int32_t> selected = SelectedRows();
  for (int32_t row : selected) UnselectRow(row);
  SetCurrentRow(-1);
  return this;
}

ILanguageObject* CTreeViewTable::SetProperty90(CTypedValue* value) noexcept {
  checkBoxOption = IntOf(value) != 0;
  return this;
}

ILanguageObject* CTreeViewTable::GetProperty90(CTypedValue* out) noexcept {
  out->SetBoolean(checkBoxOption != 0);
  return this;
}
