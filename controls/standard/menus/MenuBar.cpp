// The menu bar of a window's main menu: a command bar holding the menu on
// devices of the standard shell; elsewhere the shell's menu bar, made
// empty and given the buttons of the library's template for the device
// (the shell here has no resource bars), then the soft keys (Smartphone)
// or one button per visible item; and the sub-menus opened above their bar
// buttons.
#include <iterator>
#include <new>

#include "controls/appearance/utilities/DeviceKind.h"
#include "controls/objectmodel/colours/Colours.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "controls/standard/menus/Menu.h"
#include "controls/windows/window/Window.h"
#include "platform/SystemVersion.h"
#include "platform/controls/CommonControls.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Shell.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

constexpr uint32_t kCommandBarId = 7033;
constexpr uint8_t kStateIndeterminate = 0x10;
constexpr uint8_t kSubMenuStyle = 0x88;
// Stands for a button without an image, both in the templates and where an item has none or the
// list could not take it.
constexpr int32_t kNoImage = -2;
constexpr uint16_t kBarCommandMoved = 11, kBarCommandMovedTo = 2011;
constexpr uint32_t kWhite = 0xFFFFFF;

// The menu-bar templates of the library: {menu id, its buttons}.
struct BarTemplate {
  uint32_t id;
  uint8_t state;
  uint16_t buttons;
};
constexpr BarTemplate kEmptyTemplate{2, 0, 0};
constexpr BarTemplate kSoftKeyTemplate{101, ui::TBSTATE_ENABLED, 2};
constexpr BarTemplate kThreeButtonTemplate{102, ui::TBSTATE_HIDDEN, 3};
constexpr char16_t kTemplateText[] = u"xxxx";

// For 5.2, version 6.0 passes by its major number and 5.1 fails by its minor one. A failed query
// counts as too old.
bool bVersionAtLeast(uint32_t major, uint32_t minor) noexcept {
  platform::SystemVersionInfo version;
  if (!platform::GetVersionExW(&version)) return false;
  return version.major > major || (version.major == major && version.minor >= minor);
}

// Message parameters are 32 bits wide here, so a pointer passes whole only where pointers are too.
int32_t ToParam(const void* p) noexcept { return int32_t(reinterpret_cast<uintptr_t>(p)); }

// Commands count up from the first soft key, so three buttons get 1001, 1002 and 1003. The empty
// template inserts nothing.
void InsertTemplateButtons(ui::Hwnd bar, const BarTemplate& bar_template) noexcept {
  for (uint16_t i = 0; i < bar_template.buttons; ++i) {
    ui::ToolButton button{kNoImage, int32_t(CMenu::kFirstSoftKey + i), bar_template.state, ui::TBSTYLE_AUTOSIZE,
                          {},       0,                                   ToParam(kTemplateText)};
    ui::SendMessage(bar, ui::TB_INSERTBUTTONW, i, ToParam(&button));
  }
}

// A bar caption loses its single ampersands (not a doubled one).
bool bStripAmpersands(std::u16string& caption) noexcept {
  // "&File" becomes "File", while "R&&D" is left whole. True tells the caller that the caption
  // changed and its native entry is out of date.
  if (caption.find(u'&') == std::u16string::npos || caption.find(u"&&") != std::u16string::npos) return false;
  std::erase(caption, u'&');
  return true;
}

// The result points into `text` without copying it, so the caller's string must live until the
// message has been sent.
ui::ToolButtonInfo ButtonInfo(uint32_t mask, const std::u16string& text, uint8_t state, uint32_t lParam) noexcept {
  ui::ToolButtonInfo info{};
  info.size = sizeof info;
  info.mask = mask;
  info.state = state;
  info.lParam = lParam;
  info.text = const_cast<char16_t*>(text.c_str());
  return info;
}

}  // namespace

ui::Hwnd CMenu::hCreateMenuBar(ui::Hwnd parent) noexcept {
  if (bIsStandardShellDevice()) {
    const ui::Hwnd bar = ui::CreateCommandBar(ControlsModuleHandle(), parent, kCommandBarId);
    // On these devices the bar takes the native menu as a whole instead of single buttons; an
    // empty menu leaves the bar without one.
    if (bar && !Items.empty() && bBuildNativeDefault()) ui::InsertCommandBarMenu(bar, native_.hGetHandle(), 0);
    return bar;
  }
  const bool smartphone = bIsSmartphone();
  ui::MenuBarInfo info{};
  info.size = sizeof info;
  info.parent = parent;
  info.flags = ui::SHCMBF_COLORBK | ui::SHCMBF_EMPTYBAR;
  info.instance = ControlsModuleHandle();
  info.backColour = nColourToRgb(nBackgroundColour(bIsBarItem() ? CMenuItemAppearance::kBar
                                                                 : CMenuItemAppearance::kDropDown));
  // Without the flag the shell disregards backColour and paints the bar in its own colour.
  if (!smartphone && bVersionAtLeast(5, 2) && info.backColour == kWhite) info.flags &= ~ui::SHCMBF_COLORBK;
  // Hidden items count here too: away from smartphones, three items on version 5.0 get the
  // three-button template, and two get the empty one.
  const BarTemplate& chosen = smartphone                                      ? kSoftKeyTemplate
                              : bVersionAtLeast(5, 0) && Items.size() >= 3 ? kThreeButtonTemplate
                                                                             : kEmptyTemplate;
  info.toolBarId = chosen.id;
  if (!ui::CreateMenuBar(&info) || !info.menuBar) return 0;
  InsertTemplateButtons(info.menuBar, chosen);
  // The native menus must exist before the buttons, which carry the handles of this menu and its
  // sub-menus.
  bBuildNativeDefault();
  if (smartphone) SetSoftKeys(info.menuBar);
  else InsertBarButtons(info.menuBar);
  return info.menuBar;
}

void CMenu::SetSoftKeys(ui::Hwnd bar) noexcept {
  // The iterator lives across both turns, so the second key goes on where the first stopped: with
  // hidden, A, B, key 1001 gets A and 1002 gets B, the same items pFindByCommand answers. A key
  // left without an item gets an empty text and the indeterminate state.
  auto visible = Items.begin();
  for (uint32_t key = kFirstSoftKey; key <= kSecondSoftKey; ++key) {
    while (visible != Items.end() && !(*visible)->bItemVisible) ++visible;
    CMenuItem* item = visible != Items.end() ? *visible++ : nullptr;
    const uint8_t state = !item || item->bIsDisabled() ? kStateIndeterminate : ui::TBSTATE_ENABLED;
    const std::u16string text = item ? item->Caption : u"";
    ui::ToolButtonInfo info = ButtonInfo(ui::TBIF_TEXT | ui::TBIF_STATE, text, state, 0);
    ui::SendMessage(bar, ui::TB_SETBUTTONINFOW, key, ToParam(&info));
  }
}

void CMenu::MakeBarImages(ui::Hwnd bar) noexcept {
  bool any = false;
  for (CMenuItem* item : Items) {
    if (!item->bItemVisible) continue;
    // The loop does not stop at the first image, because nBarImageOf later needs the image of
    // every visible item loaded.
    item->LoadImage();
    any = any || item->pImage();
  }
  if (!any) return;
  const int32_t size = bIsHighResolution() ? CMenuBarImages::kHighResolutionSize : CMenuBarImages::kSize;
  // Without memory the pointer stays null, and nBarImageOf then gives each button no image.
  barImages_.reset(new (std::nothrow) CMenuBarImages(size));
  if (barImages_) ui::SendMessage(bar, ui::TB_SETIMAGELIST, 0, int32_t(barImages_->hGetList()));
}

int32_t CMenu::nBarImageOf(CMenuItem* item) noexcept {
  const int32_t index = barImages_ && item->pImage() ? barImages_->nAdd(item->pImage()) : -1;
  return index >= 0 ? index : kNoImage;
}

void CMenu::InsertBarButtons(ui::Hwnd bar) noexcept {
  // Images come first, since each button's image index is taken from this list as the button is
  // built.
  MakeBarImages(bar);
  for (size_t i = 0; i < Items.size(); ++i) {
    CMenuItem* item = Items[i];
    if (!item->bItemVisible) continue;
    // The new command is stored in the item itself, before the button is made, so the button, the
    // later button-info message and searches by command all agree on 2011.
    if (item->wCommand == kBarCommandMoved) item->wCommand = kBarCommandMovedTo;
    CMenu* subMenu = item->pAsMenu();
    // An image-only item is not sized automatically; its width is set explicitly below.
    uint8_t style = item->bIsImageOnlyBarItem() ? 0 : ui::TBSTYLE_AUTOSIZE;
    if (subMenu) style |= kSubMenuStyle;
    if (item->bSeparator) style |= ui::TBSTYLE_SEP;
    const uint8_t state = item->bIsDisabled() ? kStateIndeterminate : ui::TBSTATE_ENABLED;
    ui::ToolButton button{nBarImageOf(item), item->wCommand, state, style, {}, native_.hGetHandle(), 0};
    ui::SendMessage(bar, ui::TB_INSERTBUTTONW, uint32_t(i), ToParam(&button));
    // A separator needs neither text nor a sub-menu handle.
    if (item->bSeparator) continue;
    // The stripped caption is written back to the item, so its native entry is replaced at the
    // same position. Hidden items were skipped above, so that position is never -1.
    if (bStripAmpersands(item->Caption)) {
      const int32_t at = nVisibleIndexOf(item);
      native_.RemoveAt(at);
      native_.InsertItem(item, at);
    }
    // The lParam set here replaces the handle of the whole menu given at insertion: a sub-menu's
    // button gets its own handle, a plain item's gets 0.
    ui::ToolButtonInfo info = ButtonInfo(ui::TBIF_TEXT | ui::TBIF_LPARAM, item->Caption, 0,
                                         subMenu ? subMenu->native_.hGetHandle() : 0);
    // An image-only item is as wide as it measures itself.
    if (item->bIsImageOnlyBarItem()) {
      int32_t width = 0, height = 0;
      item->MeasureForWindow(pWindow, &width, &height);
      info.mask |= ui::TBIF_SIZE;
      info.cx = uint16_t(width);
    }
    // The button is addressed by its command, not its position, so two items sharing a command
    // would both write to the same button.
    ui::SendMessage(bar, ui::TB_SETBUTTONINFOW, item->wCommand, ToParam(&info));
  }
}

void CMenu::RefreshBar() noexcept {
  auto* window = dynamic_cast<CWindow*>(pWindow);
  // Only the menu that is the window's current bar may touch it, and only while the bar's window
  // exists.
  if (!window || window->MenuBar != this || !ui::IsWindow(window->hMenuBar)) return;
  const ui::Hwnd bar = window->hMenuBar;
  if (bIsSmartphone()) {
    SetSoftKeys(bar);
  } else if (!bIsStandardShellDevice()) {
    // The bar lets go of the image list before reset() destroys it, so it never draws from a dead
    // list. Deleting buttons from the highest index down keeps the lower indexes valid.
    ui::SendMessage(bar, ui::TB_SETIMAGELIST, 0, 0);
    barImages_.reset();
    for (int32_t i = int32_t(Items.size()); i >= 0; --i) ui::SendMessage(bar, ui::TB_DELETEBUTTON, uint32_t(i), 0);
    InsertBarButtons(bar);
  }
  ui::DrawMenuBar(window->hWnd());
}

// The popup opens above the bar button of the sub-menu; its commands go to
// the window the bar belongs to.
void CMenu::TrackSubMenu(ui::Hwnd bar) noexcept {
  // Tracking needs a parent to find the button, a window to receive the commands and a native
  // menu, which is built here if it does not exist yet.
  if (!bar || !pParent || !pWindow || !bBuildNativeDefault()) return;
  const int32_t index = pParent->nIndexOf(this);
  ui::Rect button{}, barRect{};
  if (!ui::SendMessage(bar, ui::TB_GETITEMRECT, uint32_t(index), ToParam(&button))) return;
  ui::WindowRect(bar, &barRect);
  // The button's rectangle is relative to the bar, so the bar's screen position is added: a bar at
  // left 0, top 294 with a button at left 60 gives the point (60, 295). Bottom alignment puts the
  // popup's lower edge there, just inside the bar's top edge.
  native_.Track(pWindow, this, ui::TPM_BOTTOMALIGN, {barRect.left + button.left, barRect.top + 1});
}
