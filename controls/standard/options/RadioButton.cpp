/*
 * Keeps one option of a group selected and turns clicks, keys and values into changes of that
 * selection. focusIndex is the shared state: ShowSelection derives the check and focus marks from
 * it, and ReadValue reports it as a number counted from 1 or as stored text. SetValue stores a new
 * focusIndex and redraws, while the left and right arrows go from OnKey through SetHotOption into
 * ClickOption, which calls NotifyValueChanged. SelectedIndex reads the check marks instead, which
 * lets ClickOption compare the old selection with the new focusIndex.
 */
#include "controls/standard/options/RadioButton.h"

#include <new>

#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "controls/appearance/descriptions/KindStyleDesc.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/objectmodel/fields/WindowFieldList.h"
#include "controls/standard/options/Option.h"
#include "platform/ui/Input.h"

namespace ui = platform::ui;

namespace {

// Negative as int32_t, so a caller that tests for less than 0 sees the failure.
constexpr int32_t kFailed = int32_t(0x80004005);

}  // namespace

CRadioButton::CRadioButton() noexcept : CCheckBox(0, 1) {
  focusIndex = 0;
  tabBetweenOptions = 0;
  // Option numbers count from 1, so this initial value names index 0, where focusIndex starts.
  Value.SetInt32(1);
}

MadeAppearance CRadioButton::CreateAppearance() noexcept { return pMakeDescAppearance<CKindStyleDesc>(&style_); }

int32_t CRadioButton::nInitialise() noexcept {
  if (CCheckBox::nInitialise() < 0) return kFailed;
  ShowSelection();
  return 0;
}

COption* CRadioButton::CreateOption(int32_t index) noexcept {
  // The allocation doesn't throw: when memory runs out the result is null.
  return new (std::nothrow) COption(this, GetNewOptionState(), GetNewOptionValue(), index, true);
}

void CRadioButton::ShowSelection() noexcept {
  for (int32_t i = 0; i < nOptionCount(); ++i) {
    COption* option = options_[size_t(i)];
    option->checkValue = i == focusIndex ? COption::kChecked : COption::kUnchecked;
    option->focus = i == focusIndex ? 1 : 0;
    option->UpdateLook(i == hotIndex, option->pressed != 0, false);
  }
}

void CRadioButton::ReadKindDescription(CBinaryStream& stream) noexcept {
  CCheckBox::ReadKindDescription(stream);
  for (COption* option : options_) option->state = GetNewOptionState();
  ShowSelection();
}

void CRadioButton::Relayout() noexcept {
  ShowSelection();
  CCheckBox::Relayout();
}

int32_t CRadioButton::SelectedIndex() noexcept {
  for (int32_t i = 0; i < nOptionCount(); ++i)
    if (options_[size_t(i)]->checkValue == COption::kChecked) return i;
  return kNoOption;
}

// The index comes back unchanged on every path; the work is the side effect of moving the
// selection off an option that is hidden or inactive. With values by number, a first active option
// at index 2 becomes value 3, which SetValue turns back into index 2.
int32_t CRadioButton::ValidateSelection(int32_t index) noexcept {
  const COption* selected = pOption(focusIndex);
  if (!selected || selected->bIsActiveAndVisible()) return index;
  const int32_t first = NextActiveOption(kNoOption);
  if (first == kNoOption) return index;
  CTypedValue value;
  value.SetInt32(first + 1);
  SetValue(&value, false);
  return index;
}

// Only an option already marked pressed becomes the selection; for another one the call just
// refreshes its look.
void CRadioButton::ClickOption(int32_t index, bool notify) noexcept {
  if (index == kNoOption) {
    if (COption* current = pOption(focusIndex)) current->pressed = 0;
    SetHotOption(SelectedIndex(), false, false);
    return;
  }
  COption* option = pOption(index);
  if (!option) return;
  const bool wasPressed = option->pressed != 0;
  if (wasPressed) {
    focusIndex = index;
    // focusIndex is already new here while the check marks are still old, so a difference means a
    // real change. A click on the selected option sends no notification.
    const int32_t selected = SelectedIndex();
    if (selected != focusIndex) {
      if (COption* previous = pOption(selected)) {
        previous->checkValue = COption::kUnchecked;
        previous->UpdateLook(selected == hotIndex, false, false);
        if (previous->bIsActiveAndVisible()) InvalidateOption(selected);
      }
      option->checkValue = COption::kChecked;
      NotifyValueChanged();
      // The window may be gone after the notification, so the option isn't touched any more.
      if (!hWnd()) return;
    }
  }
  if (option->UpdateLook(index == hotIndex, wasPressed && notify && option->pressed, false)) InvalidateOption(index);
  option->pressed = 0;
}

bool CRadioButton::OnKey(uint32_t key) noexcept {
  if (!hWnd() || ui::GetFocus() != hWnd()) return false;
  // With nothing selected the first option is taken before the key is looked at, so that Right
  // then starts from index 0.
  if (SelectedIndex() == kNoOption && nOptionCount() > 0) {
    Repaint();
    SetHotOption(0, false, false);
    focusIndex = 0;
    ShowSelection();
  }
  int32_t target = kNoOption;
  switch (key) {
    case ui::VK_SPACE: return true;
    case ui::VK_LEFT:
      target = columnCount > 1 ? OptionOneColumnLeft(focusIndex) : PreviousActiveOption(focusIndex);
      break;
    case ui::VK_RIGHT:
      target = columnCount > 1 ? OptionOneColumnRight(focusIndex) : NextActiveOption(focusIndex);
      break;
    case ui::VK_UP:
    case ui::VK_DOWN: {
      CField* next = !pContainer ? nullptr : key == ui::VK_UP ? pContainer->pFocusBefore(this) : pContainer->pFocusAfter(this);
      // The container may hand back this same field, in which case the focus stays; the key counts
      // as handled either way.
      if (next && next != this) next->bTakeFocus(kReasonUser, nullptr);
      return true;
    }
    default: return false;
  }
  if (target == focusIndex) return true;
  if (target == kNoOption) {
    SetHotOption(SelectedIndex(), false, false);
    return true;
  }
  SetHotOption(target, true, false);
  ClickOption(target, true);
  return true;
}

int32_t CRadioButton::FindOptionByText(CTypedValue* value) noexcept {
  if (value->bIsNull()) return kNoSelection;
  const std::u16string text = TextOf(value);
  for (int32_t i = 0; i < nOptionCount(); ++i)
    if (options_[size_t(i)]->storedText == text) return i;
  return kNoOption;
}

void CRadioButton::SetValue(CTypedValue* value, bool initial) noexcept {
  valueIsNull = value->bIsNull() ? 1 : 0;
  int32_t index = kNoSelection;
  if (valueByText) {
    index = FindOptionByText(value);
    // Text that matches no option clears the selection, except that an initial value of 1 still
    // selects the first option.
    if (index == kNoOption) index = initial && !valueIsNull && IntOf(value) == 1 ? 0 : kNoSelection;
  } else if (!valueIsNull) {
    const int32_t number = IntOf(value);
    index = number - 1;
    if (number == 0 && ((byFlags & kFlagFrozen) || pContainerField)) index = 0;
  }
  // By number, 3 gives index 2, and -1 gives -2, which is kNoSelection and clears the selection.
  // Other numbers outside the options leave the selection as it was.
  if (index != kNoSelection && (index < 0 || index >= nOptionCount())) return;
  if (hWnd() && ui::GetFocus() == hWnd() && index >= 0) SetHotOption(index, false, false);
  focusIndex = index;
  ShowSelection();
  Repaint();
}

void CRadioButton::ReadValue(CTypedValue* out) noexcept {
  if (valueIsNull) {
    out->SetString(u"");
    out->SetMarkerBits(kTypeNullBit);
    return;
  }
  const COption* selected = pOption(focusIndex);
  if (!selected) {
    // This -1 is the number that SetValue, by number, takes as no selection.
    out->SetInt32(-1);
    return;
  }
  // An option without stored text is reported by its number even when values go by text.
  if (valueByText && !selected->storedText.empty()) out->SetString(selected->storedText.c_str());
  else out->SetInt32(focusIndex + 1);
}

std::u16string CRadioButton::GetSavedValueText() noexcept {
  CTypedValue value;
  ReadValue(&value);
  return TextOf(&value);
}
