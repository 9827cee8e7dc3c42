// The objects a window holds, in the order a walk meets them: the window,
// its fields, its main menu with its options (a sub-menu's options after
// the sub-menu), then each popup menu with its options.
#include "controls/standard/menus/Menu.h"
#include "controls/windows/window/Window.h"

void CWindow::ForEachObject(const std::function<void(CField*)>& callback, int32_t mode) noexcept {
  if (mode != kInnerObjects) callback(this);
  if (mode == kWindowAndMenu) {
    if (MenuBar) callback(MenuBar);
    return;
  }
  for (CField* field : Fields) callback(field);
  auto walk = [&callback](CMenuItem* item) { callback(item); };
  if (auto* menu = dynamic_cast<CMenu*>(MenuBar)) menu->EnumItems(walk, mode != kInnerObjects);
  for (CField* popup : PopupMenus)
    if (auto* menu = dynamic_cast<CMenu*>(popup)) menu->EnumItems(walk, true);
}
