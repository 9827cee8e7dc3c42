#pragma once
// CNativeMenu: the platform menu that shows a CMenu: a menu bar handle for
// a window's main menu, a popup handle for every other menu, made once on
// demand; the native entries of the items are inserted by position.
#include <cstdint>

#include "platform/ui/Types.h"

class CField;
class CMenu;
class CMenuItem;

class CNativeMenu {
 public:
  CNativeMenu() = default;
  CNativeMenu(const CNativeMenu&) = delete;
  CNativeMenu& operator=(const CNativeMenu&) = delete;
  ~CNativeMenu() { Destroy(); }

  // Shows the menu as a popup for a field at a screen point; a chosen
  // option posts its WM_COMMAND to the field's window.
  void TrackPopup(CField* field, CMenu* menu, platform::ui::Point point) noexcept;
  // Shows the built menu (TPM_ flags) for the field as its window's
  // pending popup.
  void Track(CField* field, CMenu* menu, uint32_t flags, platform::ui::Point at) noexcept;
  // The native entry of a visible item at a position (nothing for an
  // invisible one).
  void InsertItem(CMenuItem* item, int32_t position) noexcept;
  void RemoveAt(int32_t position) noexcept;
  bool bExists() const noexcept { return handle_ != 0; }
  // Makes the handle once (a bar for popup flag 0); true when it exists.
  bool bCreate(int32_t popup) noexcept;
  void Destroy() noexcept;
  platform::ui::Hmenu hGetHandle() const noexcept { return handle_; }

 private:
  platform::ui::Hmenu handle_ = 0;
};
