// The combo's selection and value: the selected row kept in step with the
// list part's current row, the row's text shown in the closed field (or in
// the edit), the value read and set as the list's value or the typed text,
// the row operations, and the change events 17 and 33.
#include <algorithm>

#include "common/errors/CXError.h"
#include "common/values/TypeCodes.h"
#include "controls/lists/combo/ComboBox.h"
#include "controls/lists/listbox/ListBox.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "platform/ui/Input.h"

namespace {

constexpr uint32_t kRowTextMarkup = 4096;

std::u16string TextOf(const CTypedValue& value) {
  CTypedValue copy(value);
  const char16_t* text = nullptr;
  return copy.nGetTextW(&text) == 0 && text ? text : u"";
}

}  // namespace

bool CComboBox::bIsEditOnly() noexcept {
  return bEditable && (!pList || pList->fillMode == CListBox::kFillByProgram || pList->storedItem.empty());
}

bool CComboBox::bReturnsValuesAsText() noexcept {
  return !bEditable && pList && pList->bValueIsRowNumber() && bRowValueIsText;
}

uint16_t CComboBox::nValueType() noexcept {
  if (bIsEditOnly() || (pList && pList->bValueIsRowText())) return kTypeString;
  return pList && pList->bValueIsRowNumber() ? uint16_t(kTypeInt32) : uint16_t(kTypeOwnWideText);
}

void CComboBox::SelectRow(int32_t row) noexcept {
  if (!pList) return;
  if (row < 0) {
    pList->ClearSelectionMarks();
    pList->SetCurrentAndSelect(-1);
    ResetDisplayedRow();
    if (bEditable) SetEditText(u"");
    nSelectedRow = -1;
    Repaint();
  } else {
    pList->ApplyCachedValue();
    pList->SetCurrentAndSelect(row);
    DisplaySelectedRow();
    nSelectedRow = pList->nGetValidCurrentRow();
  }
  UpdateTableCell();
}

// No row: the empty text of an editable combo, row -1 of a fixed one,
// whose complaint about that value is dropped.
void CComboBox::ResetValue(int32_t) noexcept {
  if (pList) pList->ClearSelectionMarks();
  CTypedValue value;
  if (bEditable) value.SetString(u"");
  else value.SetInt32(-1);
  const bool pendingBefore = bHasPendingError();
  SetValue(value);
  if (!bEditable && !pendingBefore)
    if (CXError* pending = pTakePendingError()) pending->Release();
  UpdateTableCell();
}

// A combo editing a table's cell gives the table its value.
void CComboBox::UpdateTableCell() noexcept {
  if (bInTable()) pContainerField->OnTemplateValueSet(this, 0);
}

void CComboBox::DisplaySelectedRow() noexcept {
  ResetDisplayedRow();
  if (!pList) return;
  nSelectedRow = pList->nGetValidCurrentRow();
  if (nSelectedRow >= 0) GetRowText(nSelectedRow, &displayedRowText);
  if (bEditable && hNativeEdit()) {
    CTypedValue shown;
    GetDisplayedValue(&shown);
    SetEditText(TextOf(shown));
    if (bOwnsWindow(platform::ui::GetFocus())) SetEditSelection(0, -1);
  }
  Repaint();
}

void CComboBox::SyncSelectionFromText() noexcept {
  bTextBeforeDropSaved = 0;
  if (!pList) return;
  const int32_t row = nFindRowForText(EditText());
  if (row < 0) {
    nSelectedRow = -1;
    pList->SetCurrentAndSelect(-1);
    return;
  }
  int32_t entry = -1;
  if (pList->bFindInHistoryBand(row, &entry)) pList->SetHistoryBandCurrent(entry);
  pList->SetCurrentAndSelect(row);
  nSelectedRow = row;
}

void CComboBox::GetValue(CTypedValue* out) noexcept {
  *out = CTypedValue();
  if (bIsEditOnly()) return out->SetString(EditText().c_str());
  if (!pList) return;
  if (nSelectedRow >= 0) {
    if (bReturnsValuesAsText()) return pList->GetRowValue(nSelectedRow, out, false, 0);
    // Reading leaves the list's own row (one pressed or highlighted in the
    // open drop-down) where it is.
    if (pList->nGetValidCurrentRow() != nSelectedRow) return pList->GetStoredValueOfRow(nSelectedRow, out, 0);
    pList->GetProperty1(out);
    return;
  }
  if (pList->bKeepsCachedValue()) *out = pList->CachedStoredValue();
  else if (bNullWhenNoRow) out->SetString(u"");
  else pList->GetEmptyValue(out);
}

void CComboBox::SetValue(const CTypedValue& value) noexcept {
  if (!pList) return;
  if (bIsEditOnly()) {
    SetEditText(TextOf(value));
    SyncSelectionFromText();
    Repaint();
    return;
  }
  CTypedValue copy(value);
  if (bReturnsValuesAsText()) {
    const int32_t row = pList->nFindValue(value, CListBox::kSearchWhole | CListBox::kSearchCaseSensitive, 0);
    copy = CTypedValue();
    copy.SetInt32(row + 1);
  }
  SelectRowByValue(copy, 0);
  DisplaySelectedRow();
}

void CComboBox::SelectRowByValue(const CTypedValue& value, uint32_t flags) noexcept {
  if (pList) pList->SetValueFromCombo(value, flags);
}

void CComboBox::GetDisplayedValue(CTypedValue* out) noexcept {
  *out = CTypedValue();
  if (!pList) return;
  if (pList->bKeepsCachedValue()) {
    pList->GetProperty46(out);
    return;
  }
  std::u16string text;
  const int32_t row = pList->nGetValidCurrentRow();
  if (row >= 0) GetRowText(row, &text);
  out->SetString(text.c_str());
}

void CComboBox::GetRowText(int32_t row, std::u16string* out) noexcept {
  out->clear();
  if (pList) pList->GetRowVisibleText(row, *out, kRowTextMarkup, nullptr);
}

// A row chosen in the drop-down: by a tap the list closes first.
void CComboBox::OnRowChosen(CListBox*, int32_t reason) noexcept {
  if (reason == kChosenByTap) {
    bTextBeforeDropSaved = 0;
    bCloseDropDown(kCloseByTap);
    if (!bHasLiveWindow()) return;
  }
  DisplaySelectedRow();
  if (reason == kChosenByTap) AddToSelectionHistory();
  NotifySelectionChange(reason);
}

// A press beside the open list closes it with reason 1.
void CComboBox::OnPressedOutside(CListBox* list) noexcept {
  constexpr int32_t kCloseByPressOutside = 1;
  if (list == pList) bCloseDropDown(kCloseByPressOutside);
}

// The field holding the combo (a table's column) hears of the choice.
void CComboBox::NotifySelectionChange(int32_t) noexcept {
  nAddReference();
  bNotifying = 1;
  bRunEvent(kEventSelection);
  bNotifying = 0;
  if (pContainerField && bHasLiveWindow()) pContainerField->OnTemplateValueModified(this, kEventSelection);
  nReleaseReference();
}

void CComboBox::OnEditChange() noexcept {
  if (bSettingText()) return;
  bEditModified = 1;
  SyncSelectionFromText();
  if (bForwardingChar) AutoComplete();
  bNotifying = 1;
  bRunEvent(kEventModified);
  bNotifying = 0;
}

int32_t CComboBox::nAddRow(const std::u16string& text, uint32_t flags) noexcept {
  NoteRowKey(text);
  return pList ? pList->nAddRowText(text, flags) : -1;
}

void CComboBox::ModifyRow(int32_t row, const std::u16string& text) noexcept {
  if (!pList) return;
  NoteRowKey(text);
  pList->ModifyRowText(row, text);
  if (row == nSelectedRow) DisplaySelectedRow();
}

void CComboBox::DeleteRow(int32_t row) noexcept {
  if (!pList) return;
  if (row == -1) row = nSelectedRow;
  if (row < 0) return;
  const int32_t selected = nSelectedRow;
  pList->bDeleteRow(row);
  if (row == selected) return SelectRow(-1);
  if (!bEditable && selected > row) {
    nSelectedRow = selected - 1;
    pList->SetCurrentAndSelect(nSelectedRow);
  }
}

void CComboBox::DeleteAllRows() noexcept {
  if (!pList) return;
  pList->DeleteAll();
  SelectRow(-1);
  pszInputHistory.clear();
  bInputHistoryChanged = 1;
  bRowsHaveKeys = 0;
}

int32_t CComboBox::nFindRow(const CTypedValue& value, uint32_t flags, int32_t start) noexcept {
  return pList ? pList->nFindValue(value, flags, start) : -1;
}

// An exact match in the row's own case first, then in any case.
int32_t CComboBox::nFindRowForText(const std::u16string& text) noexcept {
  CTypedValue value;
  value.SetString(text.c_str());
  const int32_t row = nFindRow(value, kFindExactCase, 0);
  return row >= 0 ? row : nFindRow(value, kFindExact, 0);
}

int32_t CComboBox::nFindRowByText(const std::u16string& text) noexcept {
  CTypedValue value;
  value.SetString(text.c_str());
  return nFindRow(value, kFindStart, 0);
}

// A list with a lookup of its own (a table) finds the row first.
int32_t CComboBox::nSelectByPrefix(const std::u16string& text) noexcept {
  if (!pList) return -1;
  CTypedValue typed;
  typed.SetString(text.c_str());
  if (const int32_t row = text.empty() ? -1 : pList->nLookupTypedText(&typed); row >= 0) {
    pList->SetCurrentAndSelect(row);
    return row;
  }
  return pList->nFindAndSelect(text, bCompleteCase ? 0 : CListBox::kSearchCaseSensitive);
}

// The value into a holder: empty and flagged null when no row is
// selected and the option asks for it.
ILanguageObject* CComboBox::GetProperty1(CTypedValue* out) noexcept {
  GetValue(out);
  if (bNullWhenNoRow && nSelectedRow < 0 && TextOf(*out).empty()) out->m_nType |= kTypeNullBit;
  return this;
}

ILanguageObject* CComboBox::SetProperty1(CTypedValue* value) noexcept {
  SetValue(*value);
  return this;
}
