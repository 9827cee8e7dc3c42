// Menu templates and menu-bar resources from outside.
#include <cstddef>
#include <cstdint>

#include "platform/ui/Menu.h"
#include "platform/ui/MenuTemplates.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace platform::ui;
  // The items are walked and the menu destroyed only when the template gave one.
  if (Hmenu menu = LoadMenuFromTemplate(data, size)) {
    for (int32_t i = 0; i < MenuItemCount(menu); ++i) MenuItemText(menu, static_cast<uint32_t>(i), MF_BYPOSITION);
    DestroyMenu(menu);
  }
  // The same bytes are then tried as a menu-bar resource, whether or not they made a menu.
  MenuBarTemplate bar;
  ParseMenuBarResource(data, size, &bar);
  return 0;
}
