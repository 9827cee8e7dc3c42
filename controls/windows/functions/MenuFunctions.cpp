/*
 * Adds, inserts and copies entries in the menus of the current window, and shows its popup menus.
 * Names are resolved by pMenuItemOf, pTargetMenu turns an option that is to receive entries into a
 * sub-menu, and nMenuPosition turns a place argument into a 0-based index for the insertion. New
 * entries take the command numbers after the highest one in the window, so that number is read
 * before anything is inserted. Functions with a position as result give it 1-based to the calling
 * code and report failure as -1; InsertMenuItems and PopupMenuAt simply return.
 */
#include "controls/windows/functions/MenuFunctions.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/contextmenu/ContextMenu.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/standard/menus/AssignedProcedure.h"
#include "controls/standard/menus/Menu.h"
#include "controls/windows/functions/ElementNames.h"
#include "controls/windows/functions/WindowLookup.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Input.h"
#include "platform/ui/Window.h"

namespace {

// The highest command number an entry may take, 32767. The three functions that create entries
// compare with it differently, because they reserve a different count of numbers.
constexpr uint32_t kLastCommand = 0x7FFF;

// The highest command number the window's menus use.
int32_t nLastCommandOf(CWindow& window) {
  return window.nHighestCommandId();
}

// A missing name becomes the empty text, so the result can be passed on as an error argument.
const char16_t* pszNameOf(CMenuItem& item) noexcept {
  const char16_t* name = item.pszGetName();
  return name ? name : u"";
}

// The text of a place argument; none for a number.
std::optional<std::u16string> PlaceName(const CTypedValue& place) {
  // The text is read from a working copy, the argument being constant, and handed back as a string
  // of its own that does not depend on that copy.
  CTypedValue copy(place);
  const char16_t* text = nullptr;
  if (copy.nGetTextW(&text) != 0) return std::nullopt;
  // A null text still counts as a text: the place is then an empty name, not a number.
  return std::u16string(text ? text : u"");
}

// The menu an entry goes into: the item itself, or an option made a sub-menu.
CMenu* pTargetMenu(CMenuItem& item, CXError* error) noexcept {
  if (CMenu* menu = item.pAsMenu()) return menu;
  // An option is converted within the menu that holds it, so one without a parent is refused with
  // 10411.
  if (!item.pParent) {
    RaiseControlsError(error, kErrMenuItemWithoutParent, pszNameOf(item));
    return nullptr;
  }
  return item.pConvertToMenu();
}

// The option runs the named procedure, with the value when one is given.
bool bGiveOptionItsCode(CMenuItem& option, const MenuOptionCode& code) noexcept {
  CNamedProcedure* procedure = CNamedProcedure::pCreate(code.procedure);
  if (!procedure) return false;
  option.AssignProcedure(procedure);
  // The option has been assigned the procedure by now, and this gives up the reference held here.
  // The pointer must not be used afterwards.
  procedure->Release();
  option.SetParameter(code.value);
  return true;
}

}  // namespace

// The first match in the order of the window's menus wins. No current window, a null or empty
// name, and an exception during the search all end in the same 10409 as an unknown name.
CMenuItem* pMenuItemOf(const char16_t* name, CXError* error) noexcept {
  CWindow* window = pGetCurrentWindow();
  const char16_t* wanted = name ? name : u"";
  try {
    if (window && *wanted)
      for (CMenu* menu : window->Menus())
        if (CMenuItem* item = menu->pFindByName(std::u16string(wanted))) return item;
  } catch (...) {
  }
  RaiseControlsError(error, kErrNotAMenuItem, wanted, u"Inconnu");
  return nullptr;
}

int32_t nMenuPosition(CMenu& menu, const CTypedValue* place, CXError* error) noexcept {
  const int32_t count = int32_t(menu.Items.size());
  if (!place) return count;
  // Text is tried before the number, so a place given as the text "2" looks for an item of that
  // name and not for the second position.
  if (const std::optional<std::u16string> before = PlaceName(*place)) {
    CMenuItem* item = menu.pFindInItems(*before, false);
    if (item) return menu.nIndexOf(item);
    RaiseControlsError(error, kErrItemNotInMenu, before->c_str(), pszNameOf(menu));
    return -1;
  }
  int32_t position = 0;
  CTypedValue copy(*place);
  // A value that cannot be read as an integer becomes 0, which is refused below with 10410.
  if (copy.nGetInt32(&position) != 0) position = 0;
  if (position >= -3 && position <= -1) return count;
  // With four items, place 1 gives index 0, place 4 gives 3, and place 9 is cut from 8 to 4, the
  // end. Places -1 to -3 have already given 4, while 0 and -4 raise the error.
  if (position > 0) return std::min(position - 1, count);
  RaiseControlsError(error, kErrBadMenuPosition, position, count);
  return -1;
}

int32_t nAddMenuItem(const char16_t* menuName, MenuEntryKind kind, const std::u16string& name,
                      const std::u16string& caption, const CTypedValue* place, CXError* error,
                      const MenuOptionCode* code) noexcept {
  try {
    // The target is settled first, because the name and the place are checked against the menu the
    // entry really goes into.
    CMenuItem* item = pMenuItemOf(menuName, error);
    CMenu* menu = item ? pTargetMenu(*item, error) : nullptr;
    if (!menu) return -1;
    // Separators skip this test, as they are named after their command number further down.
    if (kind != MenuEntryKind::kSeparator && menu->pFindInItems(name, false)) {
      RaiseControlsError(error, kErrMenuNameInUse, name.c_str(), pszNameOf(*menu));
      return -1;
    }
    // The window that holds the menu supplies the command number and the code; the current window
    // only stands in when the menu names none.
    CWindow* window = dynamic_cast<CWindow*>(menu->pWindow);
    if (!window) window = pGetCurrentWindow();
    if (!window) return -1;
    // If the highest number in use is 1200, the entry gets 1201. If it is 32767, the next would be
    // 32768 and the entry is refused.
    const int32_t command = nLastCommandOf(*window) + 1;
    if (command > int32_t(kLastCommand)) return -1;
    const int32_t position = nMenuPosition(*menu, place, error);
    if (position < 0) return -1;
    const bool separator = kind == MenuEntryKind::kSeparator, option = kind == MenuEntryKind::kOption;
    // The procedure is looked for before the insertion, so an unknown name leaves no entry behind.
    if (option && (!code || !CNamedProcedure::bExistsFor(*window, code->procedure, error))) return -1;
    CMenuItem* entry = menu->pInsertChild(separator ? u"" : caption, uint32_t(command),
                                          kind == MenuEntryKind::kSubMenu, position);
    if (!entry) return -1;
    if (option && !bGiveOptionItsCode(*entry, *code)) {
      // The entry is already in the menu at this point, so it is taken out again rather than left
      // as an option that runs nothing.
      menu->DeleteItem(menu->nIndexOf(entry));
      return -1;
    }
    if (separator) {
      entry->bSeparator = 1;
      char text[16];
      // Command 1201 gives "_sep_1201_". With the five digits of 32767 the text takes 12
      // characters including its end, within the 16 available.
      std::snprintf(text, sizeof text, "_sep_%d_", int(uint16_t(command)));
      const std::string ascii(text);
      entry->SetName(std::u16string(ascii.begin(), ascii.end()).c_str());
    } else {
      entry->SetName(name.c_str());
    }
    entry->Refresh();
    return menu->nIndexOf(entry) + 1;
  } catch (...) {
    return -1;
  }
}

void InsertMenuItems(const char16_t* targetName, const char16_t* sourceName, int32_t position,
                     CXError* error) noexcept {
  CWindow* window = pGetCurrentWindow();
  if (!window || !sourceName) return;
  CMenu* source = window->pFindPopupMenu(sourceName);
  if (!source) return;
  try {
    // A null name, an empty name and the window's own name all mean the main menu; other names go
    // through pMenuItemOf, which raises 10409 when nothing matches.
    const bool ownMenu = !targetName || !*targetName || window->bIsNamed(targetName);
    CMenu* target = nullptr;
    if (ownMenu) {
      target = dynamic_cast<CMenu*>(window->MenuBar);
    } else if (CMenuItem* item = pMenuItemOf(targetName, error)) {
      target = pTargetMenu(*item, error);
    }
    if (!target || target == source) return;
    const int32_t count = int32_t(target->Items.size());
    // With five items in the target, -4 becomes 0, the start, while 5 or more becomes -1, the end.
    // In an empty target 0 also becomes -1, since the second test runs after the first.
    if (position < -1) position = 0;
    if (position >= count) position = -1;
    uint32_t command = uint32_t(nLastCommandOf(*window) + 1);
    // One number is reserved for each entry of the source. From 32761, seven entries end exactly
    // at 32767 and pass; eight are refused before anything is copied.
    if (command + source->Items.size() > kLastCommand + 1) return;
    target->CopyItemsFrom(*source, position, CMenu::kCopyWhole, &command);
    target->Refresh();
  } catch (...) {
  }
}

namespace {

// The index of the first option with a caption after the item; the end
// when none follows.
int32_t nAfter(CMenu& menu, CMenuItem& item) noexcept {
  // Separators made by nAddMenuItem have no caption and are stepped over. In a menu of Open,
  // separator, Close, the result for Open is 2, so a copy lands just before Close and after the
  // separator.
  const int32_t count = int32_t(menu.Items.size());
  for (int32_t index = menu.nIndexOf(&item) + 1; index < count; ++index)
    if (!menu.Items[size_t(index)]->Caption.empty()) return index;
  return count;
}

}  // namespace

int32_t nInsertMenuCopy(const char16_t* sourceName, const std::u16string& name, const std::u16string& caption,
                        const CTypedValue* before, CXError* error) noexcept {
  try {
    CWindow* window = pGetCurrentWindow();
    // The window is tested before the search so that the error can tell what kind of element the
    // name belongs to.
    if (window && sourceName && window->bIsNamed(sourceName)) {
      RaiseControlsError(error, kErrNotAMenuItem, sourceName, KindTextOf(*window).c_str());
      return -1;
    }
    CMenuItem* source = pMenuItemOf(sourceName, error);
    if (!source || !window) return -1;
    // The copy goes into the menu that holds the source, so a source without a parent has no place
    // for it.
    CMenu* menu = source->pParent;
    if (!menu) {
      RaiseControlsError(error, kErrMenuItemWithoutParent, pszNameOf(*source));
      return -1;
    }
    if (name.find(u'.') != std::u16string::npos) {
      RaiseControlsError(error, kErrDotInMenuName, name.c_str());
      return -1;
    }
    if (menu->pFindInItems(name, false)) {
      RaiseControlsError(error, kErrMenuNameInUse, name.c_str(), pszNameOf(*menu));
      return -1;
    }
    const int32_t position = before ? nMenuPosition(*menu, before, error) : nAfter(*menu, *source);
    if (position < 0) return -1;
    uint32_t command = uint32_t(nLastCommandOf(*window) + 1);
    CMenu* sourceMenu = source->pAsMenu();
    // The copy itself needs one number and each item of a copied sub-menu another. From 32761, a
    // sub-menu with six items ends at 32767 and passes; one with seven is refused.
    if (command + (sourceMenu ? sourceMenu->Items.size() : 0) > kLastCommand) return -1;
    CMenuItem* copy = menu->pInsertChild(caption, command++, sourceMenu != nullptr, position);
    if (!copy) return -1;
    // The record is copied first, then the command, caption and name are set, so that the copy
    // ends with its own and not the source's. The command is one less than the counter, which the
    // insertion has already moved on.
    source->CopyRecordTo(*copy, CMenuItem::kItemPartOnly);
    copy->wCommand = uint16_t(command - 1);
    copy->Caption = caption;
    copy->SetName(name.c_str());
    copy->pCodeOwner = source->pCodeOwner;
    copy->nCodeNumber = source->nCodeNumber;
    copy->Value = source->Value;
    source->CopyHandlersTo(*copy);
    // The copy was inserted as a menu exactly when the source is one, so pAsMenu is used here only
    // in that case. The items take their numbers from the counter after the copy's own.
    if (sourceMenu) copy->pAsMenu()->CopyItemsFrom(*sourceMenu, -1, CMenu::kCopyWhole, &command);
    copy->Refresh();
    return menu->nIndexOf(copy) + 1;
  } catch (...) {
    return -1;
  }
}

void PopupMenuAt(const char16_t* menuName, int32_t x, int32_t y) noexcept {
  CWindow* window = pGetCurrentWindow();
  if (!window || !window->hWnd()) return;
  // An empty name falls back on the context menu set for the window, which may itself be empty or
  // kNoContextMenu; in both cases nothing is shown.
  const char16_t* name = menuName && *menuName ? menuName : window->pszBaseText9.c_str();
  if (!*name || std::u16string_view(name) == kNoContextMenu) return;
  CMenu* menu = window->pFindPopupMenu(name);
  if (!menu) return;
  platform::ui::Point point{x, y};
  // Only the pair (-1, -1) means the pointer, whose position is already on the screen. Other
  // points, (-1, 40) included, are client coordinates and must be converted before the menu is
  // tracked.
  if (x == -1 && y == -1)
    point = platform::ui::CursorPosition();
  else
    platform::ui::ClientToScreen(window->hWnd(), &point);
  menu->Native().TrackPopup(window, menu, point);
}
