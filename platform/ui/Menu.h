#pragma once
// Menus: bars and popups of items (texts, separators, owner-drawn items,
// sub-menus), and TrackPopupMenu's modal popup. The popup tells its owner
// WM_INITMENUPOPUP first, WM_MEASUREITEM / WM_DRAWITEM for owner-drawn
// items and WM_ENTERIDLE (MSGF_MENU) while it waits; a chosen item posts
// WM_COMMAND(id) to the owner before the call returns (its id is answered
// instead with TPM_RETURNCMD); a tap outside the popup, or Escape, cancels.
//
//   CreateMenu / CreatePopupMenu / DestroyMenu / IsMenu
//   InsertMenuW / AppendMenuW / RemoveMenu / DeleteMenu     InsertMenuItem, AppendMenuItem, RemoveMenuItem, DeleteMenuItem
//   CheckMenuItem / EnableMenuItem / GetMenuState           CheckMenuItem, EnableMenuItem, MenuItemState
//   SetMenuItemBitmaps (one owned image per item)           SetMenuItemImage
//   GetMenuItemCount / GetMenuItemID / GetSubMenu / GetMenuStringW
//   TrackPopupMenuEx / GetMenuItemRect / DrawMenuBar        TrackPopupMenu, MenuItemRect, DrawMenuBar
#include <cstdint>
#include <string>

#include "platform/Export.h"
#include "platform/ui/Types.h"

namespace platform::ui {

inline constexpr uint32_t MF_STRING = 0x0000;
inline constexpr uint32_t MF_ENABLED = 0x0000;
inline constexpr uint32_t MF_UNCHECKED = 0x0000;
inline constexpr uint32_t MF_BYCOMMAND = 0x0000;
inline constexpr uint32_t MF_GRAYED = 0x0001;
inline constexpr uint32_t MF_DISABLED = 0x0002;
inline constexpr uint32_t MF_CHECKED = 0x0008;
inline constexpr uint32_t MF_POPUP = 0x0010;
inline constexpr uint32_t MF_OWNERDRAW = 0x0100;
inline constexpr uint32_t MF_BYPOSITION = 0x0400;
inline constexpr uint32_t MF_SEPARATOR = 0x0800;

inline constexpr uint32_t TPM_LEFTBUTTON = 0x0000;
inline constexpr uint32_t TPM_LEFTALIGN = 0x0000;
inline constexpr uint32_t TPM_CENTERALIGN = 0x0004;
inline constexpr uint32_t TPM_RIGHTALIGN = 0x0008;
inline constexpr uint32_t TPM_TOPALIGN = 0x0000;
inline constexpr uint32_t TPM_VCENTERALIGN = 0x0010;
inline constexpr uint32_t TPM_BOTTOMALIGN = 0x0020;
inline constexpr uint32_t TPM_NONOTIFY = 0x0080;
inline constexpr uint32_t TPM_RETURNCMD = 0x0100;

inline constexpr uint32_t MSGF_MENU = 2;

KP_PLATFORM_API Hmenu CreateMenu() noexcept;
KP_PLATFORM_API Hmenu CreatePopupMenu() noexcept;
// Destroys the menu and its sub-menus.
KP_PLATFORM_API bool DestroyMenu(Hmenu menu) noexcept;
KP_PLATFORM_API bool IsMenu(Hmenu menu) noexcept;

// `item` is an id (MF_BYCOMMAND, searched in sub-menus too) or a position
// (MF_BYPOSITION; past the end appends). `idOrPopup` is the command id, or
// the sub-menu with MF_POPUP. `text` is the item's text, or its data for
// MF_OWNERDRAW.
KP_PLATFORM_API bool InsertMenuItem(Hmenu menu, uint32_t item, uint32_t flags, uint32_t idOrPopup,
                                    const char16_t* text) noexcept;
KP_PLATFORM_API bool AppendMenuItem(Hmenu menu, uint32_t flags, uint32_t idOrPopup, const char16_t* text) noexcept;
// Removes an item (its sub-menu stays) / deletes it (with its sub-menu).
KP_PLATFORM_API bool RemoveMenuItem(Hmenu menu, uint32_t item, uint32_t flags) noexcept;
KP_PLATFORM_API bool DeleteMenuItem(Hmenu menu, uint32_t item, uint32_t flags) noexcept;
// Answer the previous state (MF_CHECKED, MF_GRAYED bits), -1 for no item.
KP_PLATFORM_API int32_t CheckMenuItem(Hmenu menu, uint32_t item, uint32_t flags) noexcept;
KP_PLATFORM_API int32_t EnableMenuItem(Hmenu menu, uint32_t item, uint32_t flags) noexcept;
KP_PLATFORM_API int32_t MenuItemState(Hmenu menu, uint32_t item, uint32_t flags) noexcept;
KP_PLATFORM_API int32_t MenuItemCount(Hmenu menu) noexcept;
KP_PLATFORM_API int32_t MenuItemId(Hmenu menu, int32_t position) noexcept;
KP_PLATFORM_API Hmenu SubMenu(Hmenu menu, int32_t position) noexcept;
KP_PLATFORM_API std::u16string MenuItemText(Hmenu menu, uint32_t item, uint32_t flags);
// Gives the item an image drawn before its text: the menu takes the bitmap
// and deletes it with the item (or when another image replaces it). False,
// the bitmap left to the caller, for no such item or no bitmap.
KP_PLATFORM_API bool SetMenuItemImage(Hmenu menu, uint32_t item, uint32_t flags, Hgdi bitmap) noexcept;

KP_PLATFORM_API int32_t TrackPopupMenu(Hmenu menu, uint32_t flags, int32_t x, int32_t y, Hwnd owner,
                                       const Rect* exclude = nullptr) noexcept;
// The screen rectangle of an item of the popup being tracked (false when
// that menu is not shown).
KP_PLATFORM_API bool MenuItemRect(Hwnd owner, Hmenu menu, uint32_t position, Rect* rect) noexcept;
KP_PLATFORM_API bool DrawMenuBar(Hwnd window) noexcept;

}  // namespace platform::ui
