// The window and its menus: the bar of its main menu, and the commands of
// that bar and of its popup menus passed to the option they name.
#include "controls/appearance/utilities/DeviceKind.h"
#include "controls/standard/menus/Menu.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

CMenu* pMenuOf(CField* field) noexcept { return field ? dynamic_cast<CMenu*>(field) : nullptr; }

}  // namespace

void CWindow::ReleaseMenus() noexcept {
  std::vector<CField*> menus = std::move(PopupMenus);
  PopupMenus.clear();
  if (MenuBar) menus.insert(menus.begin(), MenuBar);
  MenuBar = nullptr;
  for (CField* field : menus) {
    if (CMenu* menu = pMenuOf(field)) menu->SetOwnerWindow(nullptr, menu->nOwnerMode);
    else field->pWindow = nullptr;
    field->nReleaseReference();
  }
}

bool CWindow::bMenuHasItems() noexcept { return MenuBar && MenuBar->nSubElementCount() > 0; }

void CWindow::TakeMainMenu() noexcept {
  CMenu* menu = pMenuOf(MenuBar);
  if (!menu) return;
  menu->bPopup = 0;
  menu->SetOwnerWindow(this, CMenuItem::kWindowMenu);
}

// A handheld window of mode 1 shows its bar; on devices of the standard
// shell also one of mode 2, when it has a menu, a Done button or a system
// menu.
void CWindow::CreateMenuBar() noexcept {
  CMenu* menu = pMenuOf(MenuBar);
  if (!menu || !hWnd() || ui::IsWindow(hMenuBar)) return;
  const bool standardShellBar =
      (nHandheldMode == 1 || nHandheldMode == 2) && (bMenuHasItems() || bDoneButton || bSystemMenu);
  if (!(bIsStandardShellDevice() ? standardShellBar : nHandheldMode == 1)) return;
  hMenuBar = menu->hCreateMenuBar(hWnd());
}

// Commands of the library's own range are the target's, not options.
bool CWindow::bRunMenuOption(CField* target, uint32_t command) noexcept {
  if (command >= CMenuItem::kFirstPostedCommand && command <= CMenuItem::kLastPostedCommand) return false;
  CMenuItem* item = nullptr;
  if (CMenu* main = pMenuOf(MenuBar)) item = main->pFindByCommand(command);
  for (size_t i = 0; !item && i < PopupMenus.size(); ++i)
    if (CMenu* popup = pMenuOf(PopupMenus[i])) item = popup->pFindByCommand(command);
  if (!item) return false;
  if (CMenu* subMenu = item->pAsMenu(); subMenu && subMenu->pParent) {
    subMenu->TrackSubMenu(hMenuBar);
    return true;
  }
  item->Run(target ? target : this);
  return true;
}

bool CWindow::bHoldsMenu(ui::Hmenu handle) noexcept {
  if (CMenu* main = pMenuOf(MenuBar); main && main->pFindMenuOfHandle(handle)) return true;
  for (CField* field : PopupMenus)
    if (CMenu* popup = pMenuOf(field); popup && popup->pFindMenuOfHandle(handle)) return true;
  return false;
}

int32_t CWindow::nMenuOptionWithShortcut(ui::Hmenu handle, uint32_t key) noexcept {
  CMenu* menu = pMenuOf(MenuBar) ? pMenuOf(MenuBar)->pFindMenuOfHandle(handle) : nullptr;
  for (size_t i = 0; !menu && i < PopupMenus.size(); ++i)
    if (CMenu* popup = pMenuOf(PopupMenus[i])) menu = popup->pFindMenuOfHandle(handle);
  if (!menu) return -1;
  for (CMenuItem* item : menu->Items)
    if (item->bItemVisible && item->pFindByShortcut(key, CMenuItem::kNotBelow)) return menu->nVisibleIndexOf(item);
  return -1;
}
