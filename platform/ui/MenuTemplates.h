#pragma once
// Menus from their stored forms: a menu template (LoadMenuIndirectW: a
// version and offset header, then items of option flags, an id unless the
// item opens a sub-menu, and a text; MF_END closes each level) and the
// menu-bar resource of a device menu bar (the menu's id, a button count,
// then six words per button: image, command, state, style, string id and
// sub-menu index).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Export.h"
#include "platform/ui/Types.h"

namespace platform::ui {

inline constexpr uint32_t MF_END = 0x0080;
inline constexpr int32_t kMostMenuDepth = 16;

// A menu (with its sub-menus); 0 (error 13) when the bytes end early, a
// level is not closed, the nesting is deeper than kMostMenuDepth or the
// version is not 0.
KP_PLATFORM_API Hmenu LoadMenuFromTemplate(const uint8_t* bytes, size_t size) noexcept;

struct MenuBarButton {
  int16_t image;
  uint16_t command;
  uint8_t state;
  uint8_t style;
  uint16_t stringId;
  uint16_t subMenu;
};

struct MenuBarTemplate {
  uint16_t menuId = 0;
  std::vector<MenuBarButton> buttons;
};

KP_PLATFORM_API bool ParseMenuBarResource(const uint8_t* bytes, size_t size, MenuBarTemplate* out) noexcept;

}  // namespace platform::ui
