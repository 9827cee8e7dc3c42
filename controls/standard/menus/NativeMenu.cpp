#include "controls/standard/menus/NativeMenu.h"

#include "controls/appearance/utilities/DeviceKind.h"
#include "controls/standard/menus/Menu.h"
#include "platform/ui/Menu.h"

namespace ui = platform::ui;

namespace {
// Command 1 is the system's OK on devices of the standard shell.
constexpr uint16_t kOkCommand = 1, kOkCommandMoved = 4001;
}  // namespace

bool CNativeMenu::bCreate(int32_t popup) noexcept {
  if (!handle_) handle_ = popup == 0 ? ui::CreateMenu() : ui::CreatePopupMenu();
  return handle_ != 0;
}

void CNativeMenu::Destroy() noexcept {
  if (handle_) ui::DestroyMenu(handle_);
  handle_ = 0;
}

void CNativeMenu::RemoveAt(int32_t position) noexcept {
  if (handle_ && position >= 0) ui::RemoveMenuItem(handle_, uint32_t(position), ui::MF_BYPOSITION);
}

void CNativeMenu::InsertItem(CMenuItem* item, int32_t position) noexcept {
  if (!handle_ || !item || !item->bItemVisible) return;
  uint32_t flags = ui::MF_BYPOSITION;
  if (item->bSeparator) flags |= ui::MF_SEPARATOR;
  if (item->bIsDisabled()) flags |= ui::MF_GRAYED;
  if (item->bChecked) flags |= ui::MF_CHECKED;
  if (item->wCommand == kOkCommand && bIsStandardShellDevice()) item->wCommand = kOkCommandMoved;
  uint32_t identifier = item->wCommand;
  if (CMenu* menu = item->pAsMenu()) {
    menu->bBuildNativeDefault();
    flags |= ui::MF_POPUP;
    identifier = menu->Native().hGetHandle();
  }
  const bool ownerDrawn = item->bIsOwnerDrawn();
  if (ownerDrawn) flags |= ui::MF_OWNERDRAW;
  // An owner-drawn entry carries the item itself as its data.
  const auto* text = ownerDrawn ? reinterpret_cast<const char16_t*>(static_cast<IOwnerDrawnItem*>(item))
                                : item->Caption.c_str();
  ui::InsertMenuItem(handle_, uint32_t(position), flags, identifier, text);
  item->LoadImage();
}

// A popup for a field: built with the field's window as owner; an option
// chosen posts its WM_COMMAND to the field's window, which runs it.
void CNativeMenu::TrackPopup(CField* field, CMenu* menu, ui::Point point) noexcept {
  if (!field || !menu) return;
  field->nAddReference();
  if (field->hWnd() && menu->bBuildNative(field, 0)) Track(field, menu, ui::TPM_LEFTALIGN, point);
  field->nReleaseReference();
}

// The window of the field keeps the menu as its pending popup while it is
// open and, once an option is chosen, until the option's command takes it;
// with nothing chosen the window forgets it.
void CNativeMenu::Track(CField* field, CMenu* menu, uint32_t flags, ui::Point at) noexcept {
  CField* window = field->pMenuWindow();
  if (!window) {
    ui::TrackPopupMenu(handle_, flags, at.x, at.y, field->hWnd());
    return;
  }
  window->nAddReference();
  window->SetPendingPopup(menu);
  if (ui::TrackPopupMenu(handle_, flags, at.x, at.y, field->hWnd()) == 0) window->SetPendingPopup(nullptr);
  window->nReleaseReference();
}
