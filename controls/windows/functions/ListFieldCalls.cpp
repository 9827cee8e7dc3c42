#include "controls/windows/functions/ListFieldCalls.h"

#include "controls/lists/combo/ComboBox.h"
#include "controls/lists/listbox/ListBox.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/tables/table/Table.h"
#include "controls/windows/functions/FunctionCall.h"
#include "controls/windows/functions/WindowLookup.h"

CListBox* pResolveListField(const CFunctionCall& call, uint32_t index) noexcept {
  const char16_t* name = call.pszText(index);
  CField* field = pFindFieldInCurrentWindow(name);
  auto* list = dynamic_cast<CListBox*>(field);
  // A combo's rows are its list part's.
  if (auto* combo = dynamic_cast<CComboBox*>(field)) list = combo->pListPart();
  if (!list) RaiseControlsError(call.pError(), kErrNotAListField, name);
  return list;
}

CTable* pResolveTableField(const CFunctionCall& call, uint32_t index) noexcept {
  const char16_t* name = call.pszText(index);
  auto* table = dynamic_cast<CTable*>(pFindFieldInCurrentWindow(name));
  if (!table) RaiseControlsError(call.pError(), kErrNotATable, name);
  return table;
}

bool bRefuseBrowsingList(const CFunctionCall& call, CListBox& list) noexcept {
  if (list.fillMode != CListBox::kFillBrowse) return false;
  RaiseControlsError(call.pError(), kErrBrowsingList, list.pszGetName(), list.pszClassName());
  return true;
}

bool bResolveRowIndex(const CFunctionCall& call, CListBox& list, int32_t row, int32_t* index) noexcept {
  *index = -1;
  const int32_t wanted = row == -1 ? list.nGetCurrentRow() : row - 1;
  if (row == -1 && wanted < 0) return false;
  const int32_t count = list.nGetRowCount();
  if (wanted >= 0 && wanted < count) {
    *index = wanted;
    return true;
  }
  if (count == 0) RaiseControlsError(call.pError(), kErrEmptyList, wanted + 1, list.pszGetName());
  else RaiseControlsError(call.pError(), kErrNoSuchRow, wanted + 1, list.pszGetName(), count);
  return false;
}

int32_t nSelectedRowNumber(CListBox& list, int32_t rank) noexcept {
  const int32_t row = rank >= 1 ? list.nGetSelectedRowInOrder(rank - 1) : -1;
  return row < 0 ? -1 : row + 1;
}

void SelectListRow(CListBox& list, int32_t index) noexcept {
  if (auto* combo = dynamic_cast<CComboBox*>(list.owningCombo)) return combo->SelectRow(index);
  if (!list.bMultipleSelection()) return list.SetCurrentAndSelect(index);
  if (!list.SelectedRows().empty()) return list.AddToSelection(index);
  list.nSelectRow(index);
  list.EnsureRowVisible(index);
}
