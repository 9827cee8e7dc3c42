/*
 * Carries out menu commands sent to a field's window and answers the keys typed while a menu is
 * open. A command is offered in turn to the window's pending popup, the field and the window's
 * menus, and the first taker ends the search. A typed character is matched against the captions'
 * mnemonics before the shortcuts.
 */
#include "controls/objectmodel/contextmenu/MenuCommands.h"

#include <string>

#include "controls/objectmodel/contextmenu/ContextMenu.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/windows/PrivateMessages.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

// Windows reads the high word 2 as an order to run the item whose position is in the low word;
// position 3 gives 0x20003.
constexpr int32_t kExecuteOption = 2 << 16;
constexpr char16_t kMnemonicMark = u'&';

char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c; }

// The position of the option whose caption marks the character, or -1.
int32_t nOptionWithMnemonic(ui::Hmenu menu, char16_t character) {
  const int32_t count = ui::MenuItemCount(menu);
  for (int32_t i = 0; i < count; ++i) {
    const std::u16string text = ui::MenuItemText(menu, uint32_t(i), ui::MF_BYPOSITION);
    // A doubled mark is a literal ampersand, so the search jumps over both characters: in "A &&
    // &B" the marks at 2 and 3 are skipped and the one at 5 yields B. A mark at the very end has
    // no character and ends the loop.
    for (size_t at = text.find(kMnemonicMark); at != std::u16string::npos && at + 1 < text.size();
         at = text.find(kMnemonicMark, at + 2))
      if (text[at + 1] != kMnemonicMark && Upper(text[at + 1]) == Upper(character)) return i;
  }
  return -1;
}

}  // namespace

int32_t nRunMenuOption(CField* field, uint32_t wParam, int32_t lParam) noexcept {
  const uint32_t command = wParam & 0xFFFF;
  CField* window = field->pMenuWindow();
  if (window && window->bRunPendingPopup(field, command)) return 0;
  if (field->bRunCommand(command)) return 0;
  // Without a menu window the field itself has still had its chance, and the command ends here
  // without default processing.
  if (!window) return 0;
  if (window->bRunMenuOption(field, command)) return 0;
  return field->nDefaultProcessing(field->hWnd(), ui::WM_COMMAND, wParam, lParam);
}

int32_t nRunMenuCommand(CField* field, uint32_t wParam, int32_t lParam) noexcept {
  // A non-zero high word means a notification from a control, whose window is in lParam, and not a
  // menu choice. It returns before the current option is touched.
  if (wParam > 0xFFFF) {
    if (lParam && ui::IsWindow(ui::Hwnd(lParam)))
      return ui::SendMessage(ui::Hwnd(lParam), kMsgRelayMenuCommand, wParam, lParam);
    return field->nDefaultProcessing(field->hWnd(), ui::WM_COMMAND, wParam, 0);
  }
  // The option's code may release the field, which is still needed until the current option has
  // been cleared.
  field->nAddReference();
  const int32_t result = nRunMenuOption(field, wParam, lParam);
  ClearCurrentOption();
  field->nReleaseReference();
  return result;
}

int32_t nMenuChar(CField* field, uint32_t wParam, int32_t lParam) noexcept {
  CField* window = field->pMenuWindow();
  const ui::Hmenu menu = ui::Hmenu(uint32_t(lParam));
  // Zero leaves the key to the system, so menus the window doesn't hold keep their usual handling.
  if (!window || !window->bHoldsMenu(menu)) return 0;
  const char16_t character = char16_t(wParam & 0xFFFF);
  int32_t position = nOptionWithMnemonic(menu, character);
  if (position < 0) position = window->nMenuOptionWithShortcut(menu, nShortcutOfMenuChar(character));
  if (position < 0) return 0;
  return kExecuteOption | position;
}

int32_t OnMenuCommand(CWindowObject* object, uint32_t wParam, int32_t lParam) {
  CField* field = object->pOwningField();
  if (!field) return object->nDefaultProcessing(object->hWnd(), ui::WM_COMMAND, wParam, lParam);
  return nRunMenuCommand(field, wParam, lParam);
}

int32_t OnMenuChar(CWindowObject* object, uint32_t wParam, int32_t lParam) {
  CField* field = object->pOwningField();
  return field ? nMenuChar(field, wParam, lParam) : 0;
}
