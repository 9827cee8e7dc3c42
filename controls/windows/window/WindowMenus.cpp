// The window and its menus: the bar of its main menu, and the commands of
// that bar and of its popup menus passed to the option they name.
#include <algorithm>
#include <utility>

#include "common/text/TextCompare.h"
#include "controls/appearance/utilities/DeviceKind.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/standard/menus/Menu.h"
#include "controls/windows/window/Window.h"
#include "platform/controls/CommonControls.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

// A Smartphone's bar out of sight, and the Back key handed to the window
// (no default action, the window told) by the bar's key override.
constexpr int32_t kHiddenBarAt = -2000, kHiddenBarWidth = 176, kHiddenBarHeight = 20;
constexpr uint32_t kMsgOverrideKey = 1427, kBackKey = 27;
constexpr int32_t kBackKeyToWindow = 0x00030003;

// The popup menu a window takes over has the name of one of its own: (name).
constexpr uint32_t kErrPopupMenuNameInUse = 10136;
// A popup menu taken over from another window belongs to its new window so.
constexpr int32_t kTakenOverMenu = 2;

CMenu* pMenuOf(CField* field) noexcept { return field ? dynamic_cast<CMenu*>(field) : nullptr; }

// The first answer of find over the main menu, then the popup menus.
template <typename Find>
auto pFirstInMenus(const CWindow& window, Find find) -> decltype(find(static_cast<CMenu*>(nullptr))) {
  for (CMenu* menu : window.Menus())
    if (auto* found = find(menu)) return found;
  return nullptr;
}

CMenu* pMenuOfHandle(const CWindow& window, ui::Hmenu handle) noexcept {
  return pFirstInMenus(window, [handle](CMenu* menu) { return menu->pFindMenuOfHandle(handle); });
}

bool bIsLibraryCommand(uint32_t command) noexcept {
  return command >= CMenuItem::kFirstPostedCommand && command <= CMenuItem::kLastPostedCommand;
}

// The command of a hidden option is taken and runs nothing; a sub-menu's
// opens it above its button of the bar.
bool bRunOption(CMenuItem* item, CField* target, ui::Hwnd bar) noexcept {
  if (!item->bItemVisible) return true;
  if (CMenu* subMenu = item->pAsMenu(); subMenu && subMenu->pParent) {
    subMenu->TrackSubMenu(bar);
    return true;
  }
  item->Run(target);
  return true;
}

// The menu no longer belongs to the window, which lets go of it.
void LetGoOfMenu(CField* field) noexcept {
  if (CMenu* menu = pMenuOf(field)) menu->SetOwnerWindow(nullptr, menu->nOwnerMode);
  else field->pWindow = nullptr;
  field->nReleaseReference();
}

}  // namespace

void CWindow::ReleaseMenus() noexcept {
  SetPendingPopup(nullptr);
  std::vector<CField*> menus = std::move(PopupMenus);
  PopupMenus.clear();
  if (MenuBar) menus.insert(menus.begin(), MenuBar);
  MenuBar = nullptr;
  for (CField* field : menus) LetGoOfMenu(field);
}

bool CWindow::bRemovePopupMenu(const char16_t* name) noexcept {
  auto found = std::find_if(PopupMenus.begin(), PopupMenus.end(), [name](CField* field) {
    const char16_t* own = field->pszGetName();
    return nCompareText(own ? own : u"", name ? name : u"", 3) == 0;
  });
  if (found == PopupMenus.end()) return false;
  CField* field = *found;
  PopupMenus.erase(found);
  LetGoOfMenu(field);
  return true;
}

const char16_t* CWindow::pszPopupMenuNameAt(uint32_t position) const noexcept {
  return position < PopupMenus.size() ? PopupMenus[position]->pszGetName() : nullptr;
}

bool CWindow::bMenuHasItems() noexcept { return MenuBar && MenuBar->nGetElementCount() > 0; }

ui::Hmenu CWindow::hGetMenu() noexcept {
  CMenu* menu = pMenuOf(MenuBar);
  if (bIsBare() || !menu || !bMenuHasItems()) return 0;
  return menu->bBuildNative(this, 0) ? menu->Native().hGetHandle() : 0;
}

std::vector<CMenu*> CWindow::Menus() const {
  std::vector<CMenu*> menus;
  if (CMenu* bar = pMenuOf(MenuBar)) menus.push_back(bar);
  for (CField* field : PopupMenus)
    if (CMenu* popup = pMenuOf(field)) menus.push_back(popup);
  return menus;
}

CMenu* CWindow::pFindPopupMenu(const char16_t* name) const noexcept {
  if (!name || !*name) return nullptr;
  for (CField* field : PopupMenus)
    if (CMenu* menu = pMenuOf(field); menu && menu->bIsNamed(name)) return menu;
  return nullptr;
}

CMenu* CWindow::pFindPopupMenuLoose(const std::u16string& name) const noexcept {
  std::u16string bare = name;
  if (!bare.empty() && bare.front() == u'+') bare.erase(0, 1);
  else if (!bare.empty() && bare.back() == u'+') bare.pop_back();
  return pFindPopupMenu(bare.c_str());
}

CMenuItem* CWindow::pFindMenuElementById(uint32_t command) const noexcept {
  return pFirstInMenus(*this, [command](CMenu* menu) { return menu->pFindByCommand(command); });
}

std::u16string CWindow::PopupMenuNameOfId(uint32_t id) noexcept {
  for (CField* field : PopupMenus)
    if (CMenu* menu = pMenuOf(field); menu && (menu->nUniqueId() & 0xFFFF) == id) return menu->pszGetName();
  return {};
}

ui::Hmenu CWindow::hFindNamedMenu(const std::u16string& name) noexcept {
  CMenu* menu = pFindPopupMenu(name.c_str());
  return menu && menu->bBuildNativeDefault() ? menu->Native().hGetHandle() : 0;
}

void CWindow::MovePopupMenusTo(CWindow* other, CField* owner) noexcept {
  if (!other || other == this) return;
  std::vector<CField*> menus = std::move(PopupMenus);
  PopupMenus.clear();
  std::u16string duplicate;
  bool duplicated = false;
  uint32_t next = uint32_t(other->nHighestCommandId()) + 1;
  for (CField* field : menus) {
    const char16_t* name = field->pszGetName();
    if (!duplicated && other->pFindPopupMenu(name)) {
      duplicate = name;
      duplicated = true;
    }
    other->PopupMenus.push_back(field);  // the reference goes with the menu
    CMenu* menu = pMenuOf(field);
    if (!menu) continue;
    menu->SetOwnerWindow(other, kTakenOverMenu);
    menu->SetContextField(owner);
    menu->Renumber(next);
  }
  if (duplicated) SetPendingError(kErrPopupMenuNameInUse, duplicate.c_str());
}

// A field shows the popup menu its property names (a '+' before or after
// the name adds the automatic options).
CField* CWindow::pFindPopupMenuOwner(CMenu* menu, CField* except) noexcept {
  if (!menu) return nullptr;
  for (CField* field : Fields) {
    if (field == except || field->pszBaseText9.empty()) continue;
    CMenu* shown = pFindPopupMenuLoose(field->pszBaseText9);
    if (shown && shown->qwUniqueId() == menu->qwUniqueId()) return field;
  }
  return nullptr;
}

namespace {

bool bBoundWithin(const CMenu& menu, const CField* field) noexcept {
  for (const CField* bound = menu.pContextField; bound; bound = bound->pContainerField)
    if (bound == field) return true;
  return false;
}

}  // namespace

void CWindow::RemovePopupMenusOf(CField* field) noexcept {
  if (!field) return;
  std::vector<CField*> gone;
  for (auto it = PopupMenus.begin(); it != PopupMenus.end();) {
    CMenu* menu = pMenuOf(*it);
    if (!menu || !bBoundWithin(*menu, field)) {
      ++it;
      continue;
    }
    if (CField* user = pFindPopupMenuOwner(menu, field)) {
      menu->SetContextField(user);
      ++it;
      continue;
    }
    gone.push_back(*it);
    it = PopupMenus.erase(it);
  }
  for (CField* menu : gone) LetGoOfMenu(menu);
}

int32_t CWindow::nHighestCommandId() const noexcept {
  int32_t highest = 0;
  for (CMenu* menu : Menus()) highest = std::max(highest, menu->nMaxCommand());
  return highest;
}

void CWindow::TakeMainMenu() noexcept {
  CMenu* menu = pMenuOf(MenuBar);
  if (!menu) return;
  menu->bPopup = 0;
  menu->SetOwnerWindow(this, CMenuItem::kWindowMenu);
}

// A handheld window of mode 1 shows its bar; on devices of the standard
// shell also one of mode 2, when it has a menu, a Done button or a system
// menu. Every other window of a Smartphone gets one out of sight: it still
// carries the soft keys. On a Smartphone the Back key reaches the window.
void CWindow::CreateMenuBar() noexcept {
  CMenu* menu = pMenuOf(MenuBar);
  if (!menu || !hWnd() || ui::IsWindow(hMenuBar)) return;
  const bool standardShellBar =
      (nHandheldMode == 1 || nHandheldMode == 2) && (bMenuHasItems() || bDoneButton || bSystemMenu);
  const bool shown = bIsGenericCE() ? standardShellBar : nHandheldMode == 1;
  const bool smartphone = !bIsGenericCE() && bIsSmartphone();
  if (!shown && !smartphone) return;
  hMenuBar = menu->hCreateMenuBar(hWnd());
  if (!hMenuBar) return;
  // A command bar takes the top of the client area: the fields go below it.
  if (shown && bIsStandardShellDevice()) ShiftFields(ui::CommandBarHeight(hMenuBar));
  if (!shown) ui::MoveWindow(hMenuBar, kHiddenBarAt, kHiddenBarAt, kHiddenBarWidth, kHiddenBarHeight, true);
  if (smartphone) ui::SendMessage(hMenuBar, kMsgOverrideKey, kBackKey, kBackKeyToWindow);
}

void CWindow::ShiftFields(int32_t dy) noexcept {
  for (CField* field : Fields) {
    field->nDescY = Saturated(int64_t(field->nDescY) + dy);
    field->nY = Saturated(int64_t(field->nY) + dy);
    field->nBaseX = field->nDescX, field->nBaseY = field->nDescY;
    if (!field->hWnd() || ui::ParentOf(field->hWnd()) != hWnd()) continue;
    ui::Rect rect{};
    ui::WindowRect(field->hWnd(), &rect);
    ui::MapPoints(0, hWnd(), reinterpret_cast<ui::Point*>(&rect), 2);
    ui::SetWindowPosition(field->hWnd(), 0, rect.left, rect.top + dy, 0, 0,
                          ui::SWP_NOSIZE | ui::SWP_NOZORDER | ui::SWP_NOACTIVATE);
  }
}

// Commands of the library's own range are the target's, not options.
bool CWindow::bRunMenuOption(CField* target, uint32_t command) noexcept {
  if (bIsLibraryCommand(command)) return false;
  CMenuItem* item = pFindMenuElementById(command);
  return item && bRunOption(item, target ? target : this, hMenuBar);
}

void CWindow::SetPendingPopup(CField* menu) noexcept {
  if (menu) menu->nAddReference();
  if (pPendingPopup) pPendingPopup->nReleaseReference();
  pPendingPopup = menu;
}

bool CWindow::bRunPendingPopup(CField* target, uint32_t command) noexcept {
  CField* taken = std::exchange(pPendingPopup, nullptr);
  CMenu* menu = pMenuOf(taken);
  CMenuItem* item = menu && !bIsLibraryCommand(command) ? menu->pFindByCommand(command) : nullptr;
  const bool ran = item && bRunOption(item, target ? target : this, hMenuBar);
  if (taken) taken->nReleaseReference();
  return ran;
}

bool CWindow::bHoldsMenu(ui::Hmenu handle) noexcept {
  return pMenuOfHandle(*this, handle) != nullptr;
}

int32_t CWindow::nMenuOptionWithShortcut(ui::Hmenu handle, uint32_t key) noexcept {
  CMenu* menu = pMenuOfHandle(*this, handle);
  if (!menu) return -1;
  for (CMenuItem* item : menu->Items)
    if (item->bItemVisible && item->pFindByShortcut(key, CMenuItem::kNotBelow)) return menu->nVisibleIndexOf(item);
  return -1;
}
