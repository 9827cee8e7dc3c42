#include "controls/windows/functions/ListFieldCalls.h"

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "controls/lists/combo/ComboBox.h"
#include "controls/lists/combo/table/TableCombo.h"
#include "controls/lists/listbox/ListBox.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fields/ControlTypes.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"
#include "controls/windows/functions/ElementNames.h"
#include "controls/windows/functions/FieldReferences.h"
#include "controls/windows/functions/FunctionCall.h"
#include "controls/windows/functions/WindowLookup.h"

CListBox* pListContentOf(CField* field) noexcept {
  // A combo's rows are its list part's.
  if (auto* combo = dynamic_cast<CComboBox*>(field)) return combo->pListPart();
  return dynamic_cast<CListBox*>(field);
}

CListBox* pListBaseOf(const CFunctionCall& call, CField* field, const char16_t* name) noexcept {
  CListBox* list = pListContentOf(field);
  if (!list) RaiseControlsError(call.pError(), kErrNotAListField, name);
  return list;
}

uint32_t nListFieldKind(CListBox& list) noexcept {
  return list.owningCombo ? list.owningCombo->nGetControlType() : list.nGetControlType();
}

CComboBox* pComboOf(CListBox& list) noexcept { return dynamic_cast<CComboBox*>(list.owningCombo); }

// The list part's current row is the combo's selected row while the rows
// move: it follows its row.
CComboRowKeeper::CComboRowKeeper(CListBox& list) noexcept : list_(list), combo_(pComboOf(list)) {
  if (combo_ && combo_->nSelectedRow >= 0) list_.SetCurrentRow(combo_->nSelectedRow);
}

CComboRowKeeper::~CComboRowKeeper() {
  if (combo_ && combo_->nSelectedRow >= 0) combo_->nSelectedRow = list_.nCaretRow();
}

bool bIsListBoxKind(uint32_t kind) noexcept {
  return kind == CListBox::kControlType || kind == control_types::kImageList;
}

bool bIsBrowsingList(CListBox& list) noexcept { return list.fillMode == CListBox::kFillBrowse; }

CField* pFieldOrColumnCell(const char16_t* name) noexcept {
  if (CField* field = pFindFieldInCurrentWindow(name)) return field;
  CTableColumn* column = pColumnOfCurrentWindow(name);
  return column ? column->pCell() : nullptr;
}

CListBox* pResolveListField(const CFunctionCall& call, uint32_t index) noexcept {
  const char16_t* name = call.pszText(index);
  return pListBaseOf(call, pFieldOrColumnCell(name), name);
}

CListBox* pResolveValueListField(const CFunctionCall& call, uint32_t index) noexcept {
  const char16_t* name = call.pszText(index);
  CField* field = pFieldOrColumnCell(name);
  auto* combo = dynamic_cast<CComboBox*>(field);
  auto* list = combo ? combo->pListPart() : dynamic_cast<CListBox*>(field);
  if (!combo && list && list->nGetControlType() != control_types::kImageList) list = nullptr;
  if (!list) RaiseControlsError(call.pError(), kErrNotAValueList, name);
  return list;
}

namespace {

CTable* pTableNamed(const CFunctionCall& call, uint32_t index, bool comboTable) noexcept {
  const char16_t* name = call.pszText(index);
  CField* field = pFindFieldInCurrentWindow(name);
  auto* combo = comboTable ? dynamic_cast<CComboVariant70*>(field) : nullptr;
  CTable* table = combo ? combo->pTable() : dynamic_cast<CTable*>(field);
  if (!table) RaiseControlsError(call.pError(), kErrNotATable, name);
  return table;
}

}  // namespace

CTable* pResolveTableField(const CFunctionCall& call, uint32_t index) noexcept { return pTableNamed(call, index, true); }

CTable* pResolveOwnTableField(const CFunctionCall& call, uint32_t index) noexcept {
  return pTableNamed(call, index, false);
}

bool bRefuseBrowsingList(const CFunctionCall& call, CListBox& list) noexcept {
  if (!bIsBrowsingList(list)) return false;
  RaiseControlsError(call.pError(), kErrBrowsingList, list.pszGetName(), KindTextOf(list).c_str());
  return true;
}

bool bResolveRowIndex(const CFunctionCall& call, CListBox& list, int32_t row, int32_t* index) noexcept {
  *index = -1;
  const int32_t wanted = row == -1 ? list.nGetCurrentRow() : row - 1;
  if (row == -1 && wanted < 0) return false;
  if (!list.bCheckRow(wanted, CListBox::kCheckRowNumber, call.pError())) return false;
  *index = wanted;
  return true;
}

int32_t nSelectedRowNumber(CListBox& list, int32_t rank) noexcept {
  const int32_t row = rank >= 1 ? list.nGetSelectedRowInOrder(rank - 1) : -1;
  return row < 0 ? -1 : row + 1;
}

void SelectListRow(CListBox& list, int32_t index) noexcept {
  if (CComboBox* combo = pComboOf(list)) return combo->SelectRow(index);
  if (!list.bMultipleSelection()) return list.SetCurrentAndSelect(index);
  if (!list.SelectedRows().empty()) return list.AddToSelection(index);
  list.nSelectRow(index);
  list.EnsureRowVisible(index);
}

namespace {

bool bIsIntegerType(uint8_t type) noexcept {
  return (type >= kTypeUInt8 && type <= kTypeInt64) || type == kTypeInt32Wide;
}

}  // namespace

void ListSelectMoreRows(const CFunctionCall& call, CListBox& list, int32_t direction) noexcept {
  constexpr uint32_t kFirstFurther = 2;
  for (uint32_t argument = kFirstFurther; argument < call.nCount(); ++argument) {
    const CTypedValue* value = call.pValue(argument);
    int32_t row = 0, index = -1;
    if (!value || !bIsIntegerType(value->nLowType()) || value->nGetInt32(&row) != kResultOk) {
      RaiseControlsError(call.pError(), kErrRowArgumentNotInteger, int32_t(argument + 1));
      return;
    }
    if (!bResolveRowIndex(call, list, row, &index)) return;
    if (direction < 0) list.UnselectRow(index);
    else list.AddToSelection(index);
  }
}

void SelectRowAndMore(const CFunctionCall& call, CListBox& list) noexcept {
  int32_t index = -1;
  if (!bResolveRowIndex(call, list, call.nInteger(1, -1), &index)) {
    if (call.pError()->bIsError()) call.pError()->nLevel = kErrorLevelWarning;
    return;
  }
  SelectListRow(list, index);
  if (!pComboOf(list) && list.bMultipleSelection()) ListSelectMoreRows(call, list, 1);
}
