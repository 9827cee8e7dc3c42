// The window's key handler: in its order, the key closes the window
// (Alt+F4), opens the menu (Alt), moves the focus (Tab, Enter, Up and
// Down), triggers a field by its shortcut or an option by its accelerator,
// presses the cancel button (Escape), or goes back to the control.
#include <algorithm>

#include "controls/appearance/utilities/DeviceKind.h"
#include "controls/lists/combo/ComboBox.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/windows/HwndMap.h"
#include "controls/windows/keys/FieldKeyTraits.h"
#include "controls/windows/keys/KeyCode.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

constexpr uint32_t kF4Key = 0x73;
constexpr uint32_t kExtendedKeyBit = 1u << 24, kAltContextBit = 1u << 29;
constexpr int32_t kFromTheKeyboard = int32_t(0xFFFF0000);
constexpr uint32_t kEnterToControlFlag = 1;

bool bHeld(uint32_t vk) noexcept { return ui::KeyState(vk) < 0; }

// Enter that is not a shortcut reaches the control rather than moving on.
bool bEnterStaysWithControl(bool alt, uint32_t flags, CField* focused) noexcept {
  return alt || (flags & kEnterToControlFlag) || (bIsSmartphone() && bIsFieldOfKind(focused, CComboBox::kControlType)) ||
         bIsMultilineEdit(focused) || bListIsOpen(focused, kCalendarFieldKind);
}

}  // namespace

bool CWindow::bWindowTakesKey(uint32_t key, int32_t lParam) noexcept {
  if (bIsTableCellEditor(pKeyFocusField())) return false;
  nAddReference();
  const bool taken = OnKeyDown(key, lParam, 0) == 1;
  nReleaseReference();
  return taken;
}

int32_t CWindow::OnKeyDown(uint32_t vk, int32_t lParam, uint32_t flags) noexcept {
  StopCountdown();
  if (!hWnd() || (ui::WindowWord(hWnd(), ui::GWL_STYLE) & ui::WS_DISABLED)) return 1;
  const bool shift = bHeld(ui::VK_SHIFT), ctrl = bHeld(ui::VK_CONTROL);
  const bool alt = (uint32_t(lParam) & kAltContextBit) != 0;
  if (vk == ui::VK_MENU && !(uint32_t(lParam) & kExtendedKeyBit) && bMenuHasItems()) {
    CallDefaultProc(ui::WM_SYSKEYDOWN, ui::VK_MENU, lParam);
    return 1;
  }
  if (vk == kF4Key && alt) {
    ui::SendMessage(hWnd(), ui::WM_SYSCOMMAND, ui::SC_CLOSE, kFromTheKeyboard);
    return 1;
  }
  const ui::Hwnd focus = ui::GetFocus();
  if (vk == ui::VK_TAB && ctrl && !alt)
    if (CField* inside = pKeyFocusField(); inside && inside->pContainerField &&
                                           inside->pContainerField->bTakesPaneKey(shift))
      return 1;
  const bool tabLeaves = vk == ui::VK_TAB && !alt && (ctrl || !bOptionsTakeTab(pKeyFocusField(), shift));
  if (tabLeaves && bMoveFocus(shift, ctrl)) {
    RemovePendingCharacter(focus, ui::WM_CHAR);
    return 1;
  }
  if (vk == ui::VK_RETURN && bEnterIsTyped(focus)) return 0;
  const uint32_t key = nMakeKeyCode(vk, shift, ctrl, alt);
  if (bDispatchShortcut(key)) return 1;
  CField* focused = pKeyFocusField();
  // An open input-history list takes Enter on a Smartphone and Down
  // elsewhere.
  const bool smartphone = bIsSmartphone();
  if (vk == ui::VK_RETURN && smartphone && bHistoryListIsOpen(focused)) return 0;
  if (vk == ui::VK_RETURN && !bEnterStaysWithControl(alt, flags, focused) && bMoveFocus(shift, ctrl))
    return 1;
  if (vk == ui::VK_DOWN && !alt && !smartphone && bHistoryListIsOpen(focused)) return 0;
  if ((vk == ui::VK_UP || vk == ui::VK_DOWN) && !alt && bArrowsMoveFocus(focused, focus, vk == ui::VK_UP) &&
      bMoveFocus(vk == ui::VK_UP, false))
    return 1;
  if (vk == ui::VK_ESCAPE && !shift && !ctrl && !alt)
    if (CField* cancel = pFindCancelButton()) {
      cancel->bRunEvent(CField::kEventAction);
      return 1;
    }
  return bDispatchAccelerator(key) ? 1 : 0;
}

bool CWindow::bHandlesShortcut(uint32_t vk, uint32_t flags) noexcept {
  const uint32_t key = nMakeKeyCode(vk, bHeld(ui::VK_SHIFT), bHeld(ui::VK_CONTROL), (flags & kAltContextBit) != 0);
  auto has = [key](CField* field) { return field && field->bKeyMatches(key, 0); };
  for (uint32_t i = 0; i < nCount(); ++i)
    if (has(pFieldAt(i))) return true;
  return std::any_of(Fields.begin(), Fields.end(), has);
}

void RemovePendingCharacter(ui::Hwnd window, uint32_t message) noexcept {
  ui::Message pending{};
  if (window) ui::PeekMessage(&pending, window, message, message, ui::PM_REMOVE);
}

bool bEnterIsTyped(ui::Hwnd window) noexcept {
  CField* field = pFieldFromHwnd(window);
  return bEditTakesEnter(field) || bListIsOpen(field, CComboBox::kControlType);
}
