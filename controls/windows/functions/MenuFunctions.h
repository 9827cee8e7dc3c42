#pragma once
// Menus built at run time by the code: sub-menus and separators added to
// or inserted into a menu of the current window, found by name in its
// main menu and its popup menus.
#include <cstdint>
#include <string>

class CMenu;
class CMenuItem;
class CTypedValue;
class CXError;

// What is added.
enum class MenuEntryKind { kSeparator, kSubMenu, kOption };

// What an option runs: the procedure of the window's or the project's code
// of that name, given the value (when there is one) as its argument.
struct MenuOptionCode {
  std::u16string procedure;
  const CTypedValue* value = nullptr;
};

// The menu item of the name in the current window's menus; null after
// raising 10409 (name, "Inconnu") when there is none.
CMenuItem* pMenuItemOf(const char16_t* name, CXError* error) noexcept;

// Where an entry goes in the menu: before the item a text names (10408
// when the menu has none of that name), else at a 1-based position, -1,
// -2 and -3 meaning the end (10410 for others below 1). -1 on error, the
// menu's item count for the end.
int32_t nMenuPosition(CMenu& menu, const CTypedValue* place, CXError* error) noexcept;

// A sub-menu or separator added to the menu (at the end without a place):
// its 1-based position, -1 on error. An option named as the menu becomes a
// sub-menu first (10411 when it belongs to no menu); a sub-menu's name must
// be new to the menu (10407). Each entry takes the next command number of
// the current window's menus; numbers past 15 bits are refused. An option
// runs the code given (it is taken out again, -1, when the window's code
// has no procedure of that name).
int32_t nAddMenuItem(const char16_t* menuName, MenuEntryKind kind, const std::u16string& name,
                      const std::u16string& caption, const CTypedValue* place, CXError* error,
                      const MenuOptionCode* code = nullptr) noexcept;

// Copies of the items of a popup menu of the current window inserted into
// the target menu (the window's main menu for an empty name or the
// window's own), at a 0-based position (below -1: the start; -1, or past
// the last item: the end), with the next command numbers. An option named
// as the target becomes a sub-menu first. Nothing without a current
// window or when the source is not one of its popup menus.
void InsertMenuItems(const char16_t* targetName, const char16_t* sourceName, int32_t position,
                     CXError* error) noexcept;

// A copy of an option (or of a sub-menu with its items) of the current
// window's menus, named and captioned anew, inserted before the item a
// text names, else before the next option with a caption after the source
// (at the end when there is none): its 1-based position, -1 on error. The
// copy runs the source's code and holds its value. The name must be new to
// the menu (10407) and hold no dot (10125); the window itself is no option
// (10409).
int32_t nInsertMenuCopy(const char16_t* sourceName, const std::u16string& name, const std::u16string& caption,
                        const CTypedValue* before, CXError* error) noexcept;

// The popup menu of the name (the current window's own context menu for
// an empty name) shown at a point of the window's client area, or at the
// pointer for (-1, -1). Nothing without a current window or such a menu.
void PopupMenuAt(const char16_t* menuName, int32_t x, int32_t y) noexcept;
