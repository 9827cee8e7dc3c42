#pragma once
// The key code a window's key handler, the fields' shortcuts and the menu
// options share: the virtual key in the low 16 bits with a bit for each of
// Shift, Ctrl and Alt held. The key 0xFFFF takes no modifier bits.
#include <cstdint>

#include "platform/ui/Types.h"

inline constexpr uint32_t kKeyShift = 0x10000000, kKeyCtrl = 0x20000000, kKeyAlt = 0x40000000;
inline constexpr uint32_t kKeyModifiers = kKeyShift | kKeyCtrl | kKeyAlt;
inline constexpr uint32_t kNoKeyCode = 0xFFFF;
// Match flags of a shortcut search: the Alt, the Shift bit ignored on both sides.
inline constexpr uint32_t kIgnoreAlt = 0x1000, kIgnoreShift = 0x2000;

constexpr uint32_t nMakeKeyCode(uint32_t vk, bool shift, bool ctrl, bool alt) noexcept {
  if (vk == kNoKeyCode) return vk;
  return (vk & 0xFFFF) | (shift ? kKeyShift : 0) | (ctrl ? kKeyCtrl : 0) | (alt ? kKeyAlt : 0);
}

class CField;
class CWindowFieldList;

// The first visible, enabled field of the list, not in a hidden container,
// whose shortcut matches the key (null: none).
CField* FindShortcutField(CWindowFieldList& list, uint32_t key, uint32_t flags) noexcept;
// Whether the field of that window types Enter itself: an edit field that
// takes Enter, or a combo whose list is dropped down.
bool bEnterIsTyped(platform::ui::Hwnd window) noexcept;
// Removes the character message (WM_CHAR or WM_SYSCHAR) that the key taken
// left waiting for the window that had the focus.
void RemovePendingCharacter(platform::ui::Hwnd window, uint32_t message) noexcept;
