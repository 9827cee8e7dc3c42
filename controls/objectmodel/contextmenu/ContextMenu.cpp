/*
 * Builds and shows the popup menu of a field, starting from a context menu message or a
 * tap-and-hold gesture. The message handler finds the field that was clicked, the builder combines
 * the window's named menu with the field's automatic options, and the result is tracked at a
 * screen point and destroyed afterwards. Before tracking, the field and its name are stored in two
 * globals that describe the current option until ClearCurrentOption empties them. A table column
 * may hand the whole task to its table.
 */
#include "controls/objectmodel/contextmenu/ContextMenu.h"

#include "controls/objectmodel/contextmenu/MenuOptions.h"
#include "controls/objectmodel/fields/ControlTypes.h"
#include "controls/objectmodel/fields/FieldCodeContext.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/windows/HwndMap.h"
#include "platform/ui/Input.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

constexpr uint32_t kForceNamedMenu = 1;
constexpr uint32_t kContextMenuMessage = 0x007B;

// A plain pointer without a reference of its own. BeginMenuOption sets it with the name, and
// nRunMenuCommand clears both after the command has run.
CField* gOptionField = nullptr;
std::u16string gOptionName;

// Copies every item of a menu to the end of another.
void AppendItems(ui::Hmenu to, ui::Hmenu from) {
  const int32_t count = ui::MenuItemCount(from);
  for (int32_t i = 0; i < count; ++i) {
    const uint32_t state = uint32_t(ui::MenuItemState(from, uint32_t(i), ui::MF_BYPOSITION));
    // A separator has no caption or identifier to copy, so it is appended on its own.
    if (state & ui::MF_SEPARATOR) {
      ui::AppendMenuItem(to, ui::MF_SEPARATOR, 0, nullptr);
      continue;
    }
    const std::u16string text = ui::MenuItemText(from, uint32_t(i), ui::MF_BYPOSITION);
    // Only the greyed and checked states are carried over; the identifier stays the same, so the
    // copied item sends the same command as the original.
    ui::AppendMenuItem(to, ui::MF_STRING | (state & (ui::MF_GRAYED | ui::MF_CHECKED)),
                       uint32_t(ui::MenuItemId(from, i)), text.c_str());
  }
}

// A column of a table shows the table's menu, unless it names a menu of
// its own or is of type 110; an edit column does only when the table names
// a menu.
bool bShowsTablesMenu(CField* field) {
  constexpr uint32_t kEditKind = 2, kTypeWithOwnMenu = 110;
  if (!field->bIsTableColumn() || !field->pszBaseText9.empty()) return false;
  const uint32_t kind = field->nGetControlType();
  if (kind == kTypeWithOwnMenu) return false;
  // Reached only by columns without a menu name. An edit column whose table names no menu keeps
  // its own automatic options; other kinds go to the table either way.
  return kind != kEditKind || !field->pContainerField->pszBaseText9.empty();
}

}  // namespace

std::u16string WithoutPlus(const std::u16string& name) {
  std::u16string bare = name;
  // At most one plus is removed at each end: "+File+" gives "File", while "++File" gives "+File".
  // A lone "+" is empty after the first step, which the second test allows for.
  if (!bare.empty() && bare.front() == u'+') bare.erase(0, 1);
  if (!bare.empty() && bare.back() == u'+') bare.pop_back();
  return bare;
}

CField* pCurrentOptionField() noexcept { return gOptionField; }
const std::u16string& CurrentOptionName() noexcept { return gOptionName; }
void ClearCurrentOption() noexcept {
  gOptionField = nullptr;
  gOptionName.clear();
}

CField* CField::pMenuWindow() noexcept {
  return pWindow ? pWindow : (nGetControlType() == control_types::kWindow ? this : nullptr);
}

// The field's options run, not those of a popup the window tracked before.
void CField::BeginMenuOption() noexcept {
  if (CField* window = pMenuWindow()) window->SetPendingPopup(nullptr);
  gOptionField = this;
  try {
    gOptionName = pszGetName();
  } catch (...) {
    // Copying the name can throw, and this method must not; the field stays recorded with an empty
    // name.
    gOptionName.clear();
  }
}

void CField::TrackMenu(ui::Hmenu menu, int32_t x, int32_t y) noexcept {
  ui::TrackPopupMenu(menu, ui::TPM_LEFTALIGN | ui::TPM_TOPALIGN, x, y, hWnd());
}

ui::Hmenu CField::pGetAutoMenu() noexcept {
  if (!bHasAutoOptions()) return 0;
  const ui::Hmenu menu = pNewAutoMenu(this);
  if (menu) AddAutoOptions(menu);
  return menu;
}

ui::Hmenu pBuildContextMenu(CField* field, uint32_t flags) noexcept {
  if (bShowsTablesMenu(field)) return pBuildContextMenu(field->pContainerField, flags);
  return pBuildNamedContextMenu(field, field->pszBaseText9, flags);
}

ui::Hmenu pBuildNamedContextMenu(CField* field, const std::u16string& name, uint32_t flags) noexcept {
  if (name == kNoAutoMenu) return 0;
  if (name.empty() && !field->bHasAutoOptions()) return 0;
  CField* window = field->pWindow;
  if (!window) return 0;
  // A plus at either end asks for the named menu and the automatic options together; which end
  // decides the order below.
  const bool merged = !name.empty() && (name.front() == u'+' || name.back() == u'+');
  ui::Hmenu menu = 0;
  // The named menu stands alone when the field has no automatic options, when the name has no
  // plus, or when the flag forces it. Its items are copied into a new popup because the caller
  // destroys the result, while the window's menu must survive.
  if (!field->bHasAutoOptions() || (!name.empty() && !merged) || (flags & kForceNamedMenu)) {
    const ui::Hmenu named = window->hFindNamedMenu(WithoutPlus(name));
    if (!named) return 0;
    menu = ui::CreatePopupMenu();
    AppendItems(menu, named);
  } else {
    const ui::Hmenu named = merged ? window->hFindNamedMenu(WithoutPlus(name)) : 0;
    // A found menu implies a merged and so non-empty name, which makes reading its ends valid.
    // "File+" puts the named items first; "+File" and "+File+" put the automatic options first. If
    // the window has no such menu, the automatic options are shown alone.
    if (named && name.back() == u'+' && name.front() != u'+') {
      menu = pNewAutoMenu(field);
      AppendItems(menu, named);
      ui::AppendMenuItem(menu, ui::MF_SEPARATOR, 0, nullptr);
      field->AddAutoOptions(menu);
    } else {
      menu = field->pGetAutoMenu();
    }
    if (named && name.front() == u'+') {
      ui::AppendMenuItem(menu, ui::MF_SEPARATOR, 0, nullptr);
      AppendItems(menu, named);
    }
  }
  if (!menu) return 0;
  // An empty popup counts as no menu, and it is destroyed here because the caller receives no
  // handle to free.
  if (ui::MenuItemCount(menu) == 0) {
    ui::DestroyMenu(menu);
    return 0;
  }
  return menu;
}

int32_t CField::OnContextMenu(int32_t x, int32_t y) noexcept { return bShowContextMenuAt(this, x, y); }

int32_t bShowContextMenuAt(CField* field, int32_t x, int32_t y) noexcept {
  // The pair (-1, -1) is how Windows reports a menu asked for by keyboard. A window from 100 to
  // 300 across gives x = 200.
  if (x == -1 && y == -1 && field->hWnd()) {
    ui::Rect rect{};
    ui::WindowRect(field->hWnd(), &rect);
    x = rect.left + rect.Width() / 2;
    y = rect.top + rect.Height() / 2;
  }
  // A column showing its table's menu lets the table run the options.
  CField* owner = bShowsTablesMenu(field) ? field->pContainerField : field;
  const ui::Hmenu menu = pBuildContextMenu(owner, 0);
  if (!menu) return 0;
  // Tracking runs a message loop in which other code can release the field, so a reference holds
  // it until the menu is destroyed.
  owner->nAddReference();
  owner->BeginMenuOption();
  owner->TrackMenu(menu, x, y);
  ui::DestroyMenu(menu);
  owner->nReleaseReference();
  return 1;
}

int32_t bContextMenuFromMessage(CField* field, ui::Hwnd window, int32_t packedPoint) noexcept {
  SetCurrentEventMessage(nFieldCodeContextEvent(field), field, kContextMenuMessage, uint32_t(window), packedPoint);
  // The halves are signed, since a screen left of or above the main one has negative coordinates:
  // 0x0064FFF6 gives x = -10 and y = 100. 0xFFFFFFFF gives (-1, -1), the keyboard case.
  const int32_t x = int16_t(packedPoint & 0xFFFF), y = int16_t(uint32_t(packedPoint) >> 16);
  if (window && window != field->hWnd()) {
    CField* clicked = pFieldPartFromHwnd(window);
    // A window that belongs to no field part is left to the default processing; a suppressed menu
    // ends in 1 instead, so nothing else shows one.
    if (!clicked) return 0;
    if (clicked->pszBaseText9 != kNoContextMenu) return bShowContextMenuAt(clicked, x, y);
  } else if (field->pszBaseText9 != kNoContextMenu) {
    return field->OnContextMenu(x, y);
  }
  return 1;
}

// The tap-and-hold gesture becomes WM_CONTEXTMENU at the screen point.
bool CField::bShowContextMenu(int32_t packedPoint, bool force) noexcept {
  if (pszBaseText9 == kNoContextMenu) return true;
  if (pszBaseText9.empty() && !force && !bHasAutoOptions()) return true;
  ui::Point point{int16_t(packedPoint & 0xFFFF), int16_t(uint32_t(packedPoint) >> 16)};
  ui::ClientToScreen(hWnd(), &point);
  if (!ui::RecognizeHold(point)) return true;
  ui::Message pending{};
  // Takes a waiting context menu message out of the queue, so that the gesture doesn't open the
  // menu a second time.
  ui::PeekMessage(&pending, 0, kContextMenuMessage, kContextMenuMessage, ui::PM_REMOVE);
  // The mask keeps a negative x from spilling into the half that holds y.
  ui::SendMessage(hWnd(), kContextMenuMessage, hWnd(),
                  int32_t((uint32_t(point.y) << 16) | (uint32_t(point.x) & 0xFFFF)));
  return false;
}

uint32_t nShortcutOfMenuChar(char16_t character) noexcept {
  // Control characters are shifted to their letter: Ctrl+A arrives as 1 and gives 0x20000041. A
  // plain "a" or "A" gives 0x10000041, and other characters, such as digits, are returned
  // unchanged.
  if (character < 32) return 0x20000040u + character;
  if (character >= u'a' && character <= u'z') character = char16_t(character - u'a' + u'A');
  if (character >= u'A' && character <= u'Z') return 0x10000000u + character;
  return character;
}

int32_t OnContextMenu(CWindowObject* object, uint32_t wParam, int32_t lParam) {
  CField* field = object->pOwningField();
  if (field && bContextMenuFromMessage(field, ui::Hwnd(wParam), lParam)) return 0;
  return object->nDefaultProcessing(object->hWnd(), kContextMenuMessage, wParam, lParam);
}
