// The list's value kept between runs: the field's saved value (the selected
// rows of a multiple selection), and beside it the text of the row it
// names, so a value is put back only on the row it was taken from.
#include <string>

#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "controls/lists/listbox/ListBox.h"

namespace {

constexpr char16_t kShownName[] = u"ValAff";
constexpr uint32_t kSelectionEvent = 33;

}  // namespace

std::u16string CListBox::GetSavedValueText() noexcept {
  if (!bMultipleSelection()) return CField::GetSavedValueText();
  CTypedValue value;
  GetSavedValue(&value);
  const char16_t* text = nullptr;
  return value.nGetTextW(&text) == 0 && text ? text : u"";
}

void CListBox::SetSavedValueText(const std::u16string& text) noexcept {
  if (!bMultipleSelection()) return CField::SetSavedValueText(text);
  CTypedValue value;
  value.SetString(text.c_str());
  SetSavedValue(value);
}

// Only a list box whose value is a row number checks the row: a stored
// item's value names no row.
bool CListBox::bSavesRowText() noexcept {
  return nGetControlType() == kControlType && !bMultipleSelection() && bValueIsRowNumber();
}

// The row a saved value names (value minus one), -1 when none exists.
int32_t CListBox::nSavedRow(const std::u16string& saved) noexcept {
  CTypedValue value;
  value.SetString(saved.c_str());
  int32_t number = 0;
  if (value.nConvert(kTypeInt32, 0, nullptr) != 0 || value.nGetInt32(&number) != 0) return -1;
  return number > 0 && number - 1 < nGetRowCount() ? number - 1 : -1;
}

void CListBox::SaveDisplayedValue() noexcept {
  if (!bSavesRowText()) return;
  const std::u16string key = GetStateKey();
  std::u16string saved;
  if (key.empty() || !bLoadState(key.c_str(), kRememberedValueName, &saved)) return;
  const int32_t row = nSavedRow(saved);
  if (row < 0) return;
  std::u16string shown;
  GetRowVisibleText(row, shown, 0, nullptr);
  SaveState(key.c_str(), kShownName, shown.c_str());
}

bool CListBox::bCanRestoreSavedValue() noexcept {
  if (!bSavesRowText()) return true;
  const std::u16string key = GetStateKey();
  std::u16string saved, shown;
  if (!bLoadState(key.c_str(), kRememberedValueName, &saved)) return false;
  const int32_t row = nSavedRow(saved);
  if (row < 0) return false;
  if (!bLoadState(key.c_str(), kShownName, &shown)) return true;
  std::u16string text;
  GetRowVisibleText(row, text, 0, nullptr);
  return text == shown;
}

void CListBox::OnValueRestored() noexcept { bRunEvent(kSelectionEvent); }
