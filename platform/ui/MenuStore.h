#pragma once
// The menus behind menu handles, for the files of the window system.
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/HandleSlots.h"
#include "platform/ui/Types.h"

namespace platform::ui {

// An item's image: a bitmap the menu owns, deleted with the last item
// that holds it.
struct MenuItemImage {
  explicit MenuItemImage(Hgdi held) noexcept : bitmap(held) {}
  ~MenuItemImage();
  MenuItemImage(const MenuItemImage&) = delete;
  MenuItemImage& operator=(const MenuItemImage&) = delete;
  Hgdi bitmap;
  Size size{};
};

struct MenuItem {
  uint32_t flags = 0;
  uint32_t id = 0;
  Hmenu popup = 0;
  std::u16string text;
  uint32_t data = 0;  // an owner-drawn item's value
  std::shared_ptr<MenuItemImage> image;
};

struct MenuObject {
  bool popup = false;
  std::vector<MenuItem> items;
};

gdi::HandleSlots<MenuObject>& MenuSlots();

}  // namespace platform::ui
