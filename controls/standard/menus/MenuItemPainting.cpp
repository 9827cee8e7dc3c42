// How a menu item is shown by the native menu: owner-drawn or as text, and
// its caption parted for the shortcut column.
#include "controls/appearance/utilities/DeviceKind.h"
#include "controls/standard/menus/Menu.h"

bool CMenuItem::bIsOwnerDrawn() noexcept {
  if (!ImageName.empty() && bIsStandardShellDevice()) return true;
  // A Smartphone and a Pocket PC of 5.2 or later show styled menus themselves.
  if (!Appearance.bAllDefault() && !bIsSmartphone() && !bIsPocketPC52()) return true;
  if (bSeparator) return false;
  if (pParent && pParent->bAnyItemHasImage()) return true;
  return Caption.find(u"<B>") != std::u16string::npos;
}

bool CMenuItem::bSplitCaption(std::u16string* label, std::u16string* keyText) const noexcept {
  if (bIsBarItem()) return false;
  size_t at = Caption.find(u'\b');
  if (at == std::u16string::npos) at = Caption.find(u'\t');
  if (at == std::u16string::npos) return false;
  *label = Caption.substr(0, at);
  *keyText = Caption.substr(at + 1);
  return true;
}
