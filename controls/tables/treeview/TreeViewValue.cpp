// The tree view's value and its elements: the selected node, and the node
// of a number, counted among the shown rows;
// and its check box option (90), which the tree column takes when made.
#include <vector>

#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/tables/treeview/TreeViewTable.h"
#include "common/values/CTypedValue.h"

ILanguageObject* CTreeViewTable::GetProperty1(CTypedValue* out) noexcept {
  const int32_t selected = nSelectedRow();
  const int32_t index = hWnd() && selected >= 0 ? nVisibleIndex(selected) : -1;
  out->SetInt32(index < 0 ? -1 : index + 1);
  return this;
}

int32_t CTreeViewTable::nShownRowAt(int32_t place) noexcept {
  const int32_t row = place > 0 ? nStepShownRows(0, place - 1) : -1;
  return row >= 0 && nVisibleIndex(row) == place - 1 ? row : -1;
}

ILanguageObject* CTreeViewTable::pGetElement(int32_t number, CXError* error) noexcept {
  const int32_t row = nShownRowAt(number);
  if (row >= 0) return nRowObjectAnswer(row);
  RaiseControlsError(error, kErrNoSuchRow, number, pszGetName(), nGetRowCount());
  return nullptr;
}

ILanguageObject* CTreeViewTable::SetProperty1(CTypedValue* value) noexcept {
  const int32_t row = nShownRowAt(IntOf(value));
  if (row >= 0) {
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
