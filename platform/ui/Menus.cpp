/*
 * Keeps menus as shared objects behind handles and edits their item lists. A parent knows a
 * sub-menu only by its handle, so the two are separate objects and each can be looked up, changed
 * or destroyed by itself. Calls on a single item go through FindItem, which answers a raw pointer
 * into the item vector; that pointer must not be used after an insert or erase in the same menu.
 */
#include "platform/ui/Menu.h"

#include <algorithm>

#include "platform/gdi/Objects.h"
#include "platform/gdi/Records.h"
#include "platform/ui/MenuStore.h"
#include "platform/ui/WindowManager.h"

namespace platform::ui {

namespace {

// An item by command (searched in sub-menus too) or by position.
MenuItem* FindItem(Hmenu handle, uint32_t item, uint32_t flags, std::shared_ptr<MenuObject>* owner = nullptr,
                   size_t* index = nullptr) {
  // Null covers both an unknown handle and a missing item, and no error is set here; callers that
  // report one do it themselves.
  std::shared_ptr<MenuObject> menu = MenuSlots().Find(handle);
  if (!menu) return nullptr;
  // A position counts in this menu alone; sub-menus are not entered.
  if (flags & MF_BYPOSITION) {
    if (item >= menu->items.size()) return nullptr;
    if (owner) *owner = menu;
    if (index) *index = item;
    return &menu->items[item];
  }
  for (size_t i = 0; i < menu->items.size(); ++i) {
    MenuItem& candidate = menu->items[i];
    // Popup items never match by command, so they can be reached by position only. The search goes
    // depth first in item order: with a popup holding id 7 ahead of a plain item 7, the inner one
    // is found.
    if (!(candidate.flags & MF_POPUP) && candidate.id == item) {
      if (owner) *owner = menu;
      if (index) *index = i;
      return &candidate;
    }
    if (candidate.flags & MF_POPUP)
      if (MenuItem* inner = FindItem(candidate.popup, item, flags, owner, index)) return inner;
  }
  return nullptr;
}

Hmenu Make(bool popup) {
  auto menu = std::make_shared<MenuObject>();
  menu->popup = popup;
  Hmenu handle = MenuSlots().Add(menu);
  if (!handle) SetLastError(kErrorNotEnoughMemory);
  return handle;
}

// A plain enabled item gives 0, which differs from the -1 that MenuItemState answers for no item.
int32_t StateOf(const MenuItem& item) { return static_cast<int32_t>(item.flags & (MF_CHECKED | MF_GRAYED | MF_DISABLED | MF_POPUP | MF_SEPARATOR)); }

}  // namespace

gdi::HandleSlots<MenuObject>& MenuSlots() {
  // Never deleted, so the table stays usable while other static objects are destroyed at exit.
  static auto* slots = new gdi::HandleSlots<MenuObject>(gdi::kTagMenu);
  return *slots;
}

Hmenu CreateMenu() noexcept { return Make(false); }
Hmenu CreatePopupMenu() noexcept { return Make(true); }

bool DestroyMenu(Hmenu handle) noexcept {
  // The handle leaves the table before the sub-menus are visited, so a menu met again on the way
  // down is no longer found and the recursion stops there. A sub-menu already gone sets the last
  // error, but the outer call still answers true.
  std::shared_ptr<MenuObject> menu = MenuSlots().Remove(handle);
  if (!menu) {
    SetLastError(kErrorInvalidMenuHandle);
    return false;
  }
  for (const MenuItem& item : menu->items)
    if (item.flags & MF_POPUP) DestroyMenu(item.popup);
  return true;
}

bool IsMenu(Hmenu menu) noexcept { return MenuSlots().Find(menu) != nullptr; }

bool InsertMenuItem(Hmenu handle, uint32_t item, uint32_t flags, uint32_t idOrPopup, const char16_t* text) noexcept {
  std::shared_ptr<MenuObject> menu = MenuSlots().Find(handle);
  if (!menu || ((flags & MF_POPUP) && !IsMenu(idOrPopup))) {
    SetLastError(menu ? kErrorInvalidParameter : kErrorInvalidMenuHandle);
    return false;
  }
  MenuItem made;
  // MF_BYPOSITION says how to find the place and is no property of the item, so it is not stored.
  made.flags = flags & ~MF_BYPOSITION;
  if (flags & MF_POPUP) {
    made.popup = idOrPopup;
  } else {
    made.id = idOrPopup;
  }
  if (flags & MF_OWNERDRAW) {
    // For an owner-drawn item the pointer is a plain number, cut to 32 bits and never read as
    // text.
    made.data = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(text));
  } else if (text && !(flags & MF_SEPARATOR)) {
    made.text = text;
  }
  std::shared_ptr<MenuObject> owner = menu;
  size_t at = menu->items.size();
  if (flags & MF_BYPOSITION) {
    // Clamped to the end: position 9 in a menu of three items inserts at 3.
    at = std::min<size_t>(item, menu->items.size());
  } else if (item != 0xFFFFFFFFu && FindItem(handle, item, MF_BYCOMMAND, &owner, &at) == nullptr) {
    owner = menu;
    at = menu->items.size();
  }
  owner->items.insert(owner->items.begin() + static_cast<std::ptrdiff_t>(at), made);
  return true;
}

bool AppendMenuItem(Hmenu menu, uint32_t flags, uint32_t idOrPopup, const char16_t* text) noexcept {
  // As a position 0xFFFFFFFF is past any end, so the insert clamps it to the item count.
  return InsertMenuItem(menu, 0xFFFFFFFFu, flags | MF_BYPOSITION, idOrPopup, text);
}

bool RemoveMenuItem(Hmenu menu, uint32_t item, uint32_t flags) noexcept {
  std::shared_ptr<MenuObject> owner;
  size_t index = 0;
  if (!FindItem(menu, item, flags, &owner, &index)) {
    SetLastError(kErrorInvalidParameter);
    return false;
  }
  // Erasing the entry also drops its hold on the image, which deletes the bitmap if no other copy
  // of the item shares it.
  owner->items.erase(owner->items.begin() + static_cast<std::ptrdiff_t>(index));
  return true;
}

bool DeleteMenuItem(Hmenu menu, uint32_t item, uint32_t flags) noexcept {
  MenuItem* found = FindItem(menu, item, flags);
  if (!found) {
    SetLastError(kErrorInvalidParameter);
    return false;
  }
  // Copied out first, because the removal below leaves `found` dangling.
  Hmenu popup = (found->flags & MF_POPUP) ? found->popup : 0;
  RemoveMenuItem(menu, item, flags);
  // Done after the removal, so the parent never lists a destroyed sub-menu.
  if (popup) DestroyMenu(popup);
  return true;
}

int32_t CheckMenuItem(Hmenu menu, uint32_t item, uint32_t flags) noexcept {
  MenuItem* found = FindItem(menu, item, flags);
  if (!found) return -1;
  int32_t previous = static_cast<int32_t>(found->flags & MF_CHECKED);
  // MF_UNCHECKED is 0, so flags without MF_CHECKED clear the mark. The answer is 8 if it was set
  // before, else 0.
  found->flags = (found->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
  return previous;
}

int32_t EnableMenuItem(Hmenu menu, uint32_t item, uint32_t flags) noexcept {
  MenuItem* found = FindItem(menu, item, flags);
  if (!found) return -1;
  int32_t previous = static_cast<int32_t>(found->flags & (MF_GRAYED | MF_DISABLED));
  // Both bits are replaced together: MF_GRAYED on an enabled item answers 0, and MF_ENABLED after
  // that answers 1 and clears it.
  found->flags = (found->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  return previous;
}

int32_t MenuItemState(Hmenu menu, uint32_t item, uint32_t flags) noexcept {
  MenuItem* found = FindItem(menu, item, flags);
  return found ? StateOf(*found) : -1;
}

int32_t MenuItemCount(Hmenu handle) noexcept {
  std::shared_ptr<MenuObject> menu = MenuSlots().Find(handle);
  if (!menu) {
    SetLastError(kErrorInvalidMenuHandle);
    return -1;
  }
  return static_cast<int32_t>(menu->items.size());
}

int32_t MenuItemId(Hmenu menu, int32_t position) noexcept {
  // Negative positions are turned away before the cast to unsigned.
  MenuItem* found = position < 0 ? nullptr : FindItem(menu, static_cast<uint32_t>(position), MF_BYPOSITION);
  if (!found) return -1;
  // A popup has no command id, so it answers -1 just like a missing item.
  return (found->flags & MF_POPUP) ? -1 : static_cast<int32_t>(found->id);
}

Hmenu SubMenu(Hmenu menu, int32_t position) noexcept {
  MenuItem* found = position < 0 ? nullptr : FindItem(menu, static_cast<uint32_t>(position), MF_BYPOSITION);
  return found && (found->flags & MF_POPUP) ? found->popup : 0;
}

std::u16string MenuItemText(Hmenu menu, uint32_t item, uint32_t flags) {
  MenuItem* found = FindItem(menu, item, flags);
  return found ? found->text : std::u16string();
}

// Copies of a MenuItem share one image object, so this runs once, when the last of them lets go.
MenuItemImage::~MenuItemImage() { gdi::DeleteObject(bitmap); }

bool SetMenuItemImage(Hmenu menu, uint32_t item, uint32_t flags, Hgdi bitmap) noexcept {
  MenuItem* found = FindItem(menu, item, flags);
  gdi::BitmapRecord record{};
  // Everything is checked before a MenuItemImage exists, since from then on its destructor would
  // delete the bitmap, which must stay with the caller on failure.
  if (!found || gdi::ObjectType(bitmap) != gdi::OBJ_BITMAP ||
      gdi::ObjectInfo(bitmap, sizeof record, &record) != static_cast<int32_t>(sizeof record)) {
    SetLastError(kErrorInvalidParameter);
    return false;
  }
  try {
    auto image = std::make_shared<MenuItemImage>(bitmap);
    image->size = {record.width, record.height};
    // Lets go of the previous image, whose bitmap is deleted here if this item was its last
    // holder.
    found->image = std::move(image);
  } catch (...) {
    SetLastError(kErrorNotEnoughMemory);
    return false;
  }
  return true;
}

}  // namespace platform::ui
