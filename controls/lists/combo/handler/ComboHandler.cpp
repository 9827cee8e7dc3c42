/*
 * Connects a combo's window messages to the combo. pRoutineFor picks a free function for a
 * message, and that function finds the handler again through the window object's owning field
 * before calling the combo, the handler or the default processing. Messages without a case there
 * go to CFieldHandler. Button presses, key-downs and moves come in as CFieldEvent methods instead,
 * and whether the drop-down is open is read from the combo.
 */
#include "controls/lists/combo/handler/ComboHandler.h"

#include "controls/lists/combo/ComboBox.h"
#include "controls/lists/listbox/ListBox.h"
#include "platform/controls/ComboBox.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"

namespace ui = platform::ui;

namespace {

// Control characters such as Backspace (8), Enter (13) and Escape (27) fall below this and start
// no row search; a space does.
constexpr char16_t kFirstTypedCharacter = 0x20;

// Neither cast is checked: the object's owning field must be a CComboBox whose handler is a
// CComboHandler.
CComboHandler& HandlerOf(CWindowObject* object) {
  return *static_cast<CComboHandler*>(static_cast<CComboBox*>(object->pOwningField())->pHandler());
}

int32_t Notice(CWindowObject* object, uint32_t wParam, int32_t) {
  // The notice code is the high word: 0x00080001 passes 8.
  return HandlerOf(object).pCombo()->OnNativeNotice(wParam >> 16);
}

int32_t Character(CWindowObject* object, uint32_t character, int32_t) {
  return HandlerOf(object).OnCharacter(char16_t(character));
}

// The native combo closes its drop-down whatever kind the combo is.
int32_t FocusLost(CWindowObject* object, uint32_t wParam, int32_t lParam) {
  HandlerOf(object).pCombo()->OnFocusNotification(0, wParam, lParam);
  // The default's answer is kept, since OnFocusLost below returns 0 whatever it does.
  const int32_t result = HandlerOf(object).nDefault(ui::WM_KILLFOCUS, wParam, lParam);
  HandlerOf(object).OnFocusLost(wParam);
  return result;
}

int32_t ShowDropDown(CWindowObject* object, uint32_t open, int32_t) {
  HandlerOf(object).pCombo()->ShowDropDown(open != 0);
  return 1;
}

int32_t DroppedState(CWindowObject* object, uint32_t, int32_t) {
  return HandlerOf(object).pCombo()->bIsDroppedDown() ? 1 : 0;
}

// The edit's notices become the native control's own.
int32_t Command(CWindowObject* object, uint32_t wParam, int32_t lParam) {
  CComboBox& combo = *HandlerOf(object).pCombo();
  // A menu command has a zero lParam, which without the first test would match a combo that has no
  // edit.
  if (lParam && ui::Hwnd(lParam) == combo.hNativeEdit())
    return combo.nDefaultProcessing(combo.hWnd(), ui::WM_COMMAND, wParam, lParam);
  if (WindowHandler base = combo.pBaseHandlerFor(ui::WM_COMMAND)) return base(object, wParam, lParam);
  return HandlerOf(object).nDefault(ui::WM_COMMAND, wParam, lParam);
}

int32_t Zero(CWindowObject*, uint32_t, int32_t) { return 0; }

// The full-screen drop-down goes with the combo's window.
int32_t Destroyed(CWindowObject* object, uint32_t wParam, int32_t lParam) {
  CComboBox& combo = *HandlerOf(object).pCombo();
  combo.DropFullScreenWindow();
  combo.ResetDisplayedRow();
  if (WindowHandler base = combo.pBaseHandlerFor(ui::WM_DESTROY)) return base(object, wParam, lParam);
  return HandlerOf(object).nDefault(ui::WM_DESTROY, wParam, lParam);
}

}  // namespace

CComboHandler::CComboHandler(CComboBox* combo) noexcept : CFieldHandler(combo), combo_(combo) {}

int32_t CComboHandler::OnButtonDown(CFieldEvent& event) noexcept {
  if (!combo_->bShowContextMenu(event.lParam, false)) return 0;
  // Pressed from outside, an editable combo takes the focus in its edit.
  const bool fromOutside = !combo_->bOwnsWindow(ui::GetFocus());
  // The focus test above has to come first, because this call can bring the focus into the combo.
  if (!combo_->bTakeFocusForPress()) return 0;
  if (fromOutside && combo_->bEditable && combo_->hNativeEdit()) ui::SetFocus(combo_->hNativeEdit());
  combo_->bOpenDropDown(CComboBox::kOpenByTap);
  return 0;
}

int32_t CComboHandler::OnKeyDown(CFieldEvent& event) noexcept {
  return combo_->OnKeyDown(event.wParam, uint32_t(event.lParam));
}

int32_t CComboHandler::OnMove(CFieldEvent& event) noexcept {
  if (combo_->bDroppedDownFlag) combo_->bCloseDropDown(CComboBox::kCloseByEdit);
  return CFieldHandler::OnMove(event);
}

int32_t CComboHandler::OnCharacter(char16_t character) noexcept {
  CListBox* list = combo_->pListPart();
  if (!combo_->bTakesInput() || combo_->bEditable || !list || character < kFirstTypedCharacter) return 0;
  const int32_t before = list->nGetValidCurrentRow();
  // Finding the current row again is no choice: from row 3, a match on row 5 runs the selection
  // event, a match on row 3 does not.
  if (list->TypedSearch(character) >= 0 && list->nGetValidCurrentRow() != before)
    combo_->OnRowChosen(list, CComboBox::kChosenByKey);
  return 0;
}

int32_t CComboHandler::OnFocusLost(uint32_t gaining) noexcept {
  // The full-screen drop-down moves the focus to its own list when shown, so that loss must not
  // close it. The close is posted, so it reaches ShowDropDown only after this focus change is
  // handled.
  if (combo_->bDroppedDownFlag && !combo_->bOwnsWindow(ui::Hwnd(gaining)) && combo_->pszPopupWindow.empty() &&
      !combo_->bUseFullScreenDrop())
    ui::PostMessage(combo_->hWnd(), ui::CB_SHOWDROPDOWN, 0, 0);
  return 0;
}

WindowHandler CComboHandler::pRoutineFor(uint32_t message) noexcept {
  constexpr uint32_t kListColours = 308;
  switch (message) {
    case kMsgNativeNotice: return Notice;
    case ui::WM_CHAR: return Character;
    case ui::WM_KILLFOCUS: return FocusLost;
    case ui::WM_COMMAND: return Command;
    case ui::CB_SHOWDROPDOWN: return ShowDropDown;
    case ui::CB_GETDROPPEDSTATE: return DroppedState;
    case kListColours: return Zero;
    case ui::WM_DESTROY: return Destroyed;
    default: return CFieldHandler::pRoutineFor(message);
  }
}
