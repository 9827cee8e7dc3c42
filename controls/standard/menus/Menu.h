#pragma once
// CMenu: a menu (control type 55), itself an item so that it can sit in
// another menu as a sub-menu: a window's main menu (popup flag 0, shown as
// the window's menu bar), a popup menu of a window, a sub-menu, or a menu
// built for a context menu or at run time. It owns its items in screen
// order (invisible ones included) and the native menu that shows them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/standard/menus/MenuBarImages.h"
#include "controls/standard/menus/MenuItem.h"
#include "controls/standard/menus/NativeMenu.h"

class CMenu : public CMenuItem {
 public:
  static constexpr int32_t kWrittenMenuVersion = 706, kOldestMenuVersion = 700, kNewestMenuVersion = 800;
  static constexpr int32_t kFirstWithExtension = 705, kFirstWithSetting = 706;
  // The soft keys resolve to the first and second visible items.
  static constexpr uint32_t kFirstSoftKey = 1001, kSecondSoftKey = 1002;

  CMenu() noexcept { bPopup = 1; }
  CMenu(CMenu* parent, const std::u16string& caption, int32_t popup) noexcept;
  ~CMenu() override;

  bool bWriteDescription(CBinaryStream& stream) noexcept override;
  void ReadDescription(CBinaryStream& stream) noexcept override;

  bool bIsMenu() const noexcept override { return true; }
  CMenu* pAsMenu() noexcept override { return this; }
  void DestroyNative() noexcept override;
  CMenuItem* pFindByCommand(uint32_t command) noexcept override;
  CMenuItem* pFindByShortcut(uint32_t key, uint32_t flags) noexcept override;
  CMenuItem* pFindByName(const std::u16string& name) noexcept override;
  // Mode 0: an item of this menu by its own name; else itself (not in mode
  // 4), then in mode 2 its window's lookup, in others its items, deep.
  ILanguageObject* pFindByName(const char16_t* name, uint32_t kind) noexcept override;
  bool bBuildNative(CField* owner, int32_t unused) noexcept override;
  // Grayed, or without a visible item.
  bool bIsDisabled() noexcept override;
  void SetOwnerWindow(CField* window, int32_t mode) noexcept override;
  void AppendDump(std::u16string& text, int32_t depth) noexcept override;
  void CollectByGroup(const std::u16string& name, std::vector<CMenuItem*>& list) noexcept override;
  void CopyVisibilityTo(CMenuItem& target) noexcept override;
  void Renumber(uint32_t& counter) noexcept override;
  void SetContextField(CField* field) noexcept override;
  // Each item's handlers go to the item at the same place of a target menu.
  void CopyHandlersTo(CMenuItem& target) noexcept override;
  // The items are the menu's named sub-elements.
  uint32_t nGetElementCount() noexcept override { return uint32_t(Items.size()); }
  ILanguageObject* pSubElementAt(uint32_t index) noexcept override;

  bool bBuildNativeDefault() noexcept { return bBuildNative(nullptr, 0); }
  CMenuItem* pFindByMnemonic(char16_t character) noexcept;

  // Building the list (a position not below the count appends).
  CMenuItem* pInsertChild(const std::u16string& caption, uint32_t command, bool subMenu, int32_t position) noexcept;
  void InsertSeparator(int32_t position) noexcept;
  void AdoptItem(CMenuItem* item, int32_t position) noexcept;
  void DeleteItem(int32_t index) noexcept;
  // Appends copies of the source's items from the position (-1: the
  // count); mode 3 keeps each copy's source item, 3 and 4 copy whole
  // records; a counter numbers the copies.
  static constexpr int32_t kCopyKeepingSource = 3, kCopyWhole = 4;
  void CopyItemsFrom(CMenu& source, int32_t start, int32_t mode, uint32_t* counter) noexcept;
  // The source's items at the end (after a separator) or at the start
  // (followed by a separator).
  void MergeMenu(CMenu& source, bool atEnd) noexcept;

  // Finding.
  int32_t nIndexOf(const CMenuItem* item) const noexcept;
  int32_t nVisibleIndexOf(const CMenuItem* item) const noexcept;
  int32_t nVisibleIndexOfCommand(uint32_t command) const noexcept;
  CMenuItem* pFindInItems(const std::u16string& name, bool deep) noexcept;
  CMenu* pFindMenuOfHandle(platform::ui::Hmenu handle) noexcept;
  int32_t nMaxCommand() const noexcept;
  void EnumItems(const std::function<void(CMenuItem*)>& callback, bool withSelf) noexcept;
  bool bAnyItemHasImage() const noexcept;

  // The native menu, the menu bar and popups.
  platform::ui::Hwnd hCreateMenuBar(platform::ui::Hwnd parent) noexcept;
  void TrackSubMenu(platform::ui::Hwnd bar) noexcept;
  void RefreshBar() noexcept;
  // An item's entry again after a change; `before` is its visible
  // position before the change.
  void RefreshInParent(CMenuItem* item, int32_t before) noexcept;
  CNativeMenu& Native() noexcept { return native_; }

  std::vector<CMenuItem*> Items;
  uint32_t nMenuSetting = 0;
  int32_t bPopup = 1;

 private:
  void ReleaseItems() noexcept;
  void InsertAt(CMenuItem* item, int32_t position) noexcept;
  // The owner window redoes its layout when a menu bar's items change.
  void ItemsChanged() noexcept;
  void SetSoftKeys(platform::ui::Hwnd bar) noexcept;
  void InsertBarButtons(platform::ui::Hwnd bar) noexcept;
  // The image list of the bar's buttons, made when a visible item has an
  // image (its items' images loaded first).
  void MakeBarImages(platform::ui::Hwnd bar) noexcept;
  int32_t nBarImageOf(CMenuItem* item) noexcept;

  CNativeMenu native_;
  std::unique_ptr<CMenuBarImages> barImages_;
};
