// Shortcuts and accelerators of a window: a field found by its shortcut
// (in the panes shown first, then in the window) runs its shortcut action,
// else a page whose caption has the key as accelerator is selected;
// a key no field takes runs the option of the window's main menu, or of the
// current field's or the window's context menu, that has it as accelerator.
#include <string>

#include "controls/lists/tabs/Pane.h"
#include "controls/lists/tabs/PaneContainer.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/fields/WindowFieldList.h"
#include "controls/objectmodel/windows/HwndMap.h"
#include "controls/standard/button/Button.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/menus/Menu.h"
#include "controls/windows/keys/FieldKeyTraits.h"
#include "controls/windows/keys/KeyCode.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

constexpr uint32_t kKeyMenuCommand = 0xF100;
constexpr uint32_t kCtrlI = kKeyCtrl | 'I';

bool bIsPlain(uint32_t key, uint32_t vk) noexcept { return key == vk; }

// A button is pressed by its shortcut; any other field takes the focus.
void RunShortcutAction(CField* field) noexcept {
  field->nAddReference();
  if (auto* button = dynamic_cast<CButton*>(field)) button->Click();
  else field->bTakeFocus(CField::kReasonUser, nullptr);
  field->nReleaseReference();
}

// An accelerator of the window's main menu: the bar's mnemonics first
// (with Alt), then every option's shortcut.
CMenuItem* pFindMenuAccelerator(CField* bar, uint32_t key) noexcept {
  auto* main = dynamic_cast<CMenu*>(bar);
  if (!main) return nullptr;
  if (key & kKeyAlt)
    if (CMenuItem* item = main->pFindByShortcut(key, CMenuItem::kByMnemonic | CMenuItem::kOneLevel | CMenuItem::kNotSelf))
      return item;
  return main->pFindByShortcut(key, CMenuItem::kNotSelf);
}

// A field shown in the window that answers the key as an accelerator of
// one of its parts (a tab's page caption) reacts to it.
bool bRunPartMnemonic(CWindowFieldList& list, uint32_t key) noexcept {
  for (uint32_t i = 0; i < list.nCount(); ++i) {
    CField* field = list.pFieldAt(i);
    if (!field->bIsReallyVisible() || field->bIsDisabled() || field->bHiddenByContainer(0)) continue;
    if (field->bHasMnemonic(key, 0) && field->bOnMnemonic(key)) return true;
  }
  return false;
}

}  // namespace

CField* FindShortcutField(CWindowFieldList& list, uint32_t key, uint32_t flags) noexcept {
  for (uint32_t i = 0; i < list.nCount(); ++i) {
    CField* field = list.pFieldAt(i);
    if (!field->bIsReallyVisible() || field->bIsDisabled() || field->bHiddenByContainer(0)) continue;
    if (field->bKeyMatches(key, flags)) return field;
  }
  return nullptr;
}

CField* CWindow::FindShortcutFieldInPanes(uint32_t key, uint32_t flags) noexcept {
  for (uint32_t i = 0; i < nCount(); ++i) {
    auto* container = dynamic_cast<CPaneContainer*>(pFieldAt(i));
    if (!container || !container->bIsReallyVisible() || container->bIsDisabled() || container->bHiddenByContainer(0))
      continue;
    CPane* pane = container->pCurrentPane();
    if (CField* field = pane ? FindShortcutField(*pane, key, flags) : nullptr) return field;
  }
  return nullptr;
}

bool CWindow::bDispatchShortcut(uint32_t key) noexcept {
  if (key == 0) return false;
  CField* focused = pKeyFocusField();
  if (bIsPlain(key, ui::VK_RETURN) && bIsMultilineEdit(focused)) return false;
  if (bIsFieldOfKind(focused, CEdit::kControlType)) {
    if (bIsPlain(key, ui::VK_HOME) || bIsPlain(key, ui::VK_LEFT) || bIsPlain(key, ui::VK_RIGHT)) return false;
    if ((key & 0xFFFF) == ui::VK_DELETE && !bIsTableCellEditor(focused)) return false;
  }
  const uint32_t flags = bIsFieldOfKind(focused, CButton::kControlType) ? kIgnoreAlt | kIgnoreShift : 0;
  CField* field = FindShortcutFieldInPanes(key, flags);
  if (!field) field = FindShortcutField(*this, key, flags);
  if (field) {
    RemovePendingCharacter(ui::GetFocus(), key == kCtrlI ? ui::WM_CHAR : ui::WM_SYSCHAR);
    RunShortcutAction(field);
    return true;
  }
  if ((key & kKeyAlt) && bRunPartMnemonic(*this, key)) {
    RemovePendingCharacter(ui::GetFocus(), ui::WM_SYSCHAR);
    return true;
  }
  CMenuItem* option = pFindMenuAccelerator(MenuBar, key);
  return option && bRunMenuOption(option, key);
}

bool CWindow::bDispatchAccelerator(uint32_t key) noexcept {
  const uint32_t vk = key & 0xFFFF;
  const bool plain = (key & kKeyModifiers) == 0;
  if (plain && (vk == ui::VK_TAB || vk == ui::VK_SPACE || (vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')))
    return false;
  for (CField* owner : {pKeyFocusField(), static_cast<CField*>(this)}) {
    CMenu* menu = owner ? pFindPopupMenuLoose(owner->pszBaseText9) : nullptr;
    CMenuItem* option = menu ? menu->pFindByShortcut(key, CMenuItem::kNotSelf) : nullptr;
    if (option) return bRunMenuOption(option, key);
  }
  // A table runs the shortcuts of the menus its columns name, also while
  // one of its editors has the focus.
  CField* focused = pKeyFocusField();
  if (bIsTableCellEditor(focused)) focused = pFieldFromHwnd(ui::ParentOf(focused->hWnd()));
  return focused && focused->bRunMenuShortcut(key);
}

bool CWindow::bRunMenuOption(CMenuItem* option, uint32_t key) noexcept {
  CMenu* bar = dynamic_cast<CMenu*>(MenuBar);
  CMenu* subMenu = option->pAsMenu();
  if (bar && option->pParent == bar && subMenu && !subMenu->Items.empty()) {
    CallDefaultProc(ui::WM_SYSCOMMAND, kKeyMenuCommand, 0);
    return false;
  }
  if (key & kKeyAlt) RemovePendingCharacter(ui::GetFocus(), ui::WM_SYSCHAR);
  CField* target = pKeyFocusField();
  nAddReference();
  option->Run(target ? target : this);
  nReleaseReference();
  return true;
}
