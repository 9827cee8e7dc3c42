#pragma once
// The context menu of a field: the window's menu the field names, its
// automatic options, both merged ("+Name": automatic options first; "Name+":
// the named menu's first), or none ("<NO CONTEXT MENU>"; "<NO FAA MENU>"
// drops the automatic options). Built as a popup menu the caller destroys.
#include <cstdint>
#include <string>

#include "platform/ui/Types.h"

class CField;

inline constexpr char16_t kNoContextMenu[] = u"<NO CONTEXT MENU>";
inline constexpr char16_t kNoAutoMenu[] = u"<NO FAA MENU>";

// The menu name a context-menu name gives, its merging '+' at either end removed.
std::u16string WithoutPlus(const std::u16string& name);
// The menu to show for the field, or 0.
platform::ui::Hmenu pBuildContextMenu(CField* field, uint32_t flags) noexcept;
// The same for a context-menu name other than the field's own (a table's
// column names its menu on its editor), the automatic options the field's.
platform::ui::Hmenu pBuildNamedContextMenu(CField* field, const std::u16string& name, uint32_t flags) noexcept;
// 1 when a menu was shown or found empty, 0 when there was none; (-1, -1)
// is the centre of the field's window.
int32_t bShowContextMenuAt(CField* field, int32_t x, int32_t y) noexcept;
// WM_CONTEXTMENU: non-zero when handled (a menu shown, or suppressed).
int32_t bContextMenuFromMessage(CField* field, platform::ui::Hwnd window, int32_t packedPoint) noexcept;
// The field windows' WM_CONTEXTMENU handler.
class CWindowObject;
int32_t OnContextMenu(CWindowObject* object, uint32_t wParam, int32_t lParam);
// The shortcut code a WM_MENUCHAR character stands for.
uint32_t nShortcutOfMenuChar(char16_t character) noexcept;
// The field and option name of the option running now (the field's name).
CField* pCurrentOptionField() noexcept;
const std::u16string& CurrentOptionName() noexcept;
void ClearCurrentOption() noexcept;
