// The combo's keys and typing: F4 and Alt+Down open the drop-down, the
// arrows and pages move in the rows, Enter and Escape close it (Escape
// putting back the value and the text of before), and typed text is
// completed from the first row that starts with it.
#include <algorithm>

#include "common/text/TextCompare.h"
#include "controls/appearance/utilities/DeviceKind.h"
#include "controls/lists/combo/ComboBox.h"
#include "controls/lists/listbox/ListBox.h"
#include "controls/objectmodel/fields/ControlTypes.h"
#include "controls/objectmodel/fields/WindowFieldList.h"
#include "platform/controls/Edit.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

constexpr uint32_t kKeyF4 = 0x73;
constexpr uint32_t kAltFlag = 1u << 29;
// Case and accents ignored.
constexpr uint32_t kIgnoreCaseAndAccents = 3;

bool bMovesInRows(uint32_t key) {
  return key == ui::VK_UP || key == ui::VK_DOWN || key == ui::VK_PRIOR || key == ui::VK_NEXT;
}

}  // namespace

int32_t CComboBox::OnKeyDown(uint32_t key, uint32_t keyData) noexcept {
  if (!pList || !bTakesInput()) return 0;
  const bool shift = ui::AsyncKeyState(ui::VK_SHIFT) < 0;
  // The key data's Alt flag, or Alt held (the display marks no key data).
  bool alt = (keyData & kAltFlag) != 0 || ui::KeyState(ui::VK_MENU) < 0;
  // A Smartphone's closed combo: Left moves up, Right and Enter open.
  if (bIsSmartphone() && !bDroppedDownFlag) {
    alt = key == ui::VK_RIGHT || key == ui::VK_RETURN;
    if (key == ui::VK_LEFT) key = ui::VK_UP;
    if (alt) key = ui::VK_DOWN;
  }
  // A value kept for rows not read yet has its rows before a key moves.
  ApplyKeptValue();
  switch (key) {
    case ui::VK_RETURN:
      if (bIsDroppedDown()) {
        bCloseDropDown(kCloseByEnter);
        if (bHasLiveWindow()) OnRowChosen(pList, kChosenByKey);
      } else if (bEditable) {
        NotifySelectionChange(kChosenByKey);
        if (!bHasLiveWindow()) return 0;
        SetEditSelection(0, -1);
      }
      return 0;
    case ui::VK_ESCAPE:
      if (bIsDroppedDown()) {
        SetValue(valueBeforeDrop);
        bCloseDropDown(kCloseByEscape);
      }
      return 0;
    case ui::VK_HOME:
    case ui::VK_END:
      if (shift || bEditable) return 1;
      SaveTypedText();
      MoveInRows(key, keyData);
      return 0;
    case ui::VK_LEFT:
    case ui::VK_RIGHT:
      if (!bImageList) return 1;
      MoveInRows(key, keyData);
      return 0;
    case ui::VK_DOWN:
      if (alt) {
        bOpenDropDown(kOpenByKey);
        return 0;
      }
      SaveTypedText();
      MoveInRows(key, keyData);
      return 0;
    case kKeyF4:
      bOpenDropDown(kOpenByKey);
      return 0;
    default:
      if (bMovesInRows(key)) {
        MoveInRows(key, keyData);
        return 0;
      }
      return 1;
  }
}

void CComboBox::SaveTypedText() noexcept {
  if (!bEditable || bTextBeforeDropSaved) return;
  pszTextBeforeDrop = EditText();
  bTextBeforeDropSaved = 1;
}

// The list moves its current row by the key; a new row is chosen.
void CComboBox::MoveInRows(uint32_t key, uint32_t keyData) noexcept {
  if (!bDroppedDownFlag) PlaceDropDown();
  SaveTypedText();
  if (nSelectedRow >= 0) pList->SetCurrentAndSelect(nSelectedRow);
  pList->EnsureCurrentVisible();
  const int32_t before = pList->nGetValidCurrentRow();
  pList->OnKeyDown(key, keyData & ~kAltFlag);
  if (pList->nGetValidCurrentRow() != before) OnRowChosen(pList, kChosenByKey);
}

void CComboBox::RestoreTextBeforeDrop() noexcept {
  if (!bEditable || !bTextBeforeDropSaved) return;
  bTextBeforeDropSaved = 0;
  if (EditText() == pszTextBeforeDrop) return;
  SetEditText(pszTextBeforeDrop);
  SetEditSelection(0, -1);
  OnEditChange();
}

void CComboBox::AutoComplete() noexcept {
  if (!bAutoComplete || !pList) return;
  const std::u16string typed = EditText();
  const int32_t row = nSelectByPrefix(typed);
  if (row >= 0) {
    std::u16string shown;
    GetRowText(row, &shown);
    if (shown.size() >= typed.size() &&
        nCompareTextN(shown.c_str(), typed.c_str(), int32_t(typed.size()), kIgnoreCaseAndAccents) == 0) {
      DisplaySelectedRow();
      SetEditSelection(int32_t(typed.size()), -1);
      MergeTypedCase(typed, EditText());
      return;
    }
  }
  int32_t start = 0, end = 0;
  GetEditSelection(&start, &end);
  if (end >= int32_t(typed.size())) MergeTypedCase(typed, typed);
  else pszTyped = typed;
  if (EditText() != pszTyped) {
    SetEditText(pszTyped);
    SetEditSelection(start, end);
  }
}

// Each typed character keeps the case typed before when the shown text
// has it too and the case may be merged.
void CComboBox::MergeTypedCase(const std::u16string& typed, const std::u16string& shown) noexcept {
  std::u16string merged;
  for (size_t i = 0; i < typed.size(); ++i) {
    const bool keepPrevious = bCompleteCase && i < shown.size() && shown[i] == typed[i] && i < pszTyped.size() &&
                              nCompareTextN(&pszTyped[i], &typed[i], 1, kIgnoreCaseAndAccents) == 0;
    merged += keepPrevious ? pszTyped[i] : typed[i];
  }
  pszTyped = merged;
}

std::u16string CComboBox::EditText() noexcept {
  const ui::Hwnd edit = hNativeEdit();
  if (!edit) return {};
  const int32_t length = ui::SendMessage(edit, ui::WM_GETTEXTLENGTH, 0, 0);
  if (length <= 0) return {};
  std::u16string text(size_t(length) + 1, u'\0');
  ui::SendMessage(edit, ui::WM_GETTEXT, uint32_t(length + 1), int32_t(reinterpret_cast<uintptr_t>(text.data())));
  text.resize(std::char_traits<char16_t>::length(text.c_str()));
  return text;
}

// Texts the combo puts into the edit are not typed changes.
void CComboBox::SetEditText(const std::u16string& text) noexcept {
  const ui::Hwnd edit = hNativeEdit();
  if (!edit) return;
  ++settingText_;
  ui::SendMessage(edit, ui::WM_SETTEXT, 0, int32_t(reinterpret_cast<uintptr_t>(text.c_str())));
  --settingText_;
}

void CComboBox::SetEditSelection(int32_t start, int32_t end) noexcept {
  if (const ui::Hwnd edit = hNativeEdit()) ui::SendMessage(edit, ui::EM_SETSEL, uint32_t(start), end);
}

void CComboBox::GetEditSelection(int32_t* start, int32_t* end) noexcept {
  *start = *end = 0;
  const ui::Hwnd edit = hNativeEdit();
  if (!edit) return;
  uint32_t from = 0, to = 0;
  ui::SendMessage(edit, ui::EM_GETSEL, uint32_t(reinterpret_cast<uintptr_t>(&from)),
                  int32_t(reinterpret_cast<uintptr_t>(&to)));
  *start = int32_t(from), *end = int32_t(to);
}

// The messages of the combo's window and of its edit before they are
// handled: Escape's release and Enter's character are eaten; in the edit,
// the keys that move in the rows or open and close the drop-down go to
// the combo, Delete and Backspace end case merging, typed characters are
// completed, and losing the focus outside the combo closes the drop-down.
void CComboBox::PreTranslateMessage(ui::Hwnd window, uint32_t message, uint32_t wParam, int32_t lParam,
                                    int32_t* result, int32_t* handled) noexcept {
  const bool inEdit = window && window == hNativeEdit();
  auto take = [&](int32_t answer) {
    *result = answer;
    *handled = 1;
  };
  switch (message) {
    case ui::WM_KEYUP:
      if (wParam == ui::VK_ESCAPE) take(0);
      return;
    case ui::WM_CHAR:
      if (wParam == ui::VK_RETURN) return take(0);
      if (inEdit && wParam != ui::VK_BACK) take(nForwardCharacter(wParam, lParam));
      return;
    case ui::WM_KEYDOWN:
    case ui::WM_SYSKEYDOWN:
      // The open full-screen list is chosen from by Enter.
      if (wParam == ui::VK_RETURN && pFullScreenWindow && bDroppedDownFlag && bUseFullScreenDrop()) {
        take(0);
        return OnFullScreenChoice();
      }
      if (bMovesFocusOnSmartphone(wParam)) {
        take(0);
        return wParam == ui::VK_UP ? pContainer->SetFocusBack(this) : pContainer->SetFocusToField(this);
      }
      if (!inEdit) return;
      if (wParam == ui::VK_DELETE || wParam == ui::VK_BACK) bCompleteCase = 0;
      if (!bMovesInRows(wParam) && wParam != kKeyF4 && wParam != ui::VK_ESCAPE && wParam != ui::VK_RETURN) return;
      take(0);
      if (wParam == ui::VK_ESCAPE && !bIsDroppedDown()) return RestoreTextBeforeDrop();
      OnKeyDown(wParam, uint32_t(lParam));
      if (wParam == ui::VK_ESCAPE && bHasLiveWindow()) RestoreTextBeforeDrop();
      return;
    case ui::WM_LBUTTONDOWN:
      if (inEdit && !bTakeFocusForPress()) take(0);
      return;
    case ui::WM_KILLFOCUS:
      if (!bOwnsWindow(ui::Hwnd(wParam)) && pszPopupWindow.empty()) nCloseIfOpen(kCloseByFocus);
      return;
    default:
      return;
  }
}

// On a Smartphone, Up and Down of a closed combo outside a table go to the
// previous or next field.
bool CComboBox::bMovesFocusOnSmartphone(uint32_t key) noexcept {
  const uint32_t container = pContainerField ? pContainerField->nGetControlType() : 0;
  return (key == ui::VK_UP || key == ui::VK_DOWN) && !bDroppedDownFlag && hWnd() && pContainer &&
         container != control_types::kTable && container != control_types::kHierarchicalTable && bIsSmartphone();
}

// A character typed into the edit, handled by the edit while the combo
// knows it is typed (completion follows the change it makes).
int32_t CComboBox::nForwardCharacter(uint32_t character, int32_t keyData) noexcept {
  const ui::Hwnd edit = hNativeEdit();
  auto previous = reinterpret_cast<ui::WindowProc>(uintptr_t(ui::WindowWord(edit, ui::GWL_USERDATA)));
  if (!previous) return 0;
  bForwardingChar = 1;
  const int32_t result = ui::CallWindowProcedure(previous, edit, ui::WM_CHAR, character, keyData);
  bForwardingChar = 0;
  return result;
}

void CComboBox::PreTranslate(uint32_t message, uint32_t wParam, int32_t lParam, int32_t* result,
                             int32_t* handled) noexcept {
  CCompanionField::PreTranslate(message, wParam, lParam, result, handled);
  if (!*handled) PreTranslateMessage(hWnd(), message, wParam, lParam, result, handled);
}

bool CComboBox::bSettingText() const noexcept { return settingText_ > 0; }
