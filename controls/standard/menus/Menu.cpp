/*
 * Keeps a menu's items in list order and mirrors the visible ones in a native menu that is built
 * on demand. Hidden items stay in Items but have no native entry, so list positions and visible
 * positions differ and must not be mixed. Searches, renumbering and owner changes go down the tree
 * through the items' virtual methods, which a sub-menu overrides to reach its own items.
 * Insertions and removals end in ItemsChanged, so that a window with this menu as its bar can redo
 * its layout.
 */
#include "controls/standard/menus/Menu.h"

#include <new>

#include "controls/windows/window/Window.h"

namespace {

// Folds only a to z; other letters, accented ones included, are left as they are and so match only
// exactly.
std::u16string Upper(std::u16string text) {
  for (char16_t& c : text)
    if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
  return text;
}

}  // namespace

CMenu::CMenu(CMenu* parent, const std::u16string& caption, int32_t popup) noexcept : CMenuItem(parent, caption) {
  bPopup = popup;
}

CMenu::~CMenu() {
  ReleaseItems();
  native_.Destroy();
}

// The list is emptied by the swap before the first release, so code that a release sets off finds
// no half-released items here. The parent is cleared because an item with other references
// outlives the menu.
void CMenu::ReleaseItems() noexcept {
  std::vector<CMenuItem*> items;
  items.swap(Items);
  for (CMenuItem* item : items) {
    item->pParent = nullptr;
    item->nReleaseReference();
  }
}

// With three items, position 1 inserts before the second, while 3 or -1 appends.
void CMenu::InsertAt(CMenuItem* item, int32_t position) noexcept {
  if (position >= 0 && size_t(position) < Items.size()) Items.insert(Items.begin() + position, item);
  else Items.push_back(item);
}

void CMenu::ItemsChanged() noexcept {
  // Only a menu with popup flag 0 takes room in the window, so changes in popups leave the layout
  // alone.
  if (bPopup != 0) return;
  if (auto* window = dynamic_cast<CWindow*>(pWindow)) window->UpdateClientSize();
}

CMenuItem* CMenu::pInsertChild(const std::u16string& caption, uint32_t command, bool subMenu,
                               int32_t position) noexcept {
  CMenuItem* item = subMenu ? static_cast<CMenuItem*>(new CMenu(this, caption, 1)) : new CMenuItem(this, caption);
  if (!item) return nullptr;
  item->Appearance.CopyFrom(Appearance);
  item->SetOwnerWindow(pWindow, nOwnerMode);
  InsertAt(item, position);
  // The command is kept in 16 bits: 65537 would be stored as 1.
  item->wCommand = uint16_t(command);
  ItemsChanged();
  return item;
}

void CMenu::InsertSeparator(int32_t position) noexcept {
  auto* item = new CMenuItem(this, u"");
  if (!item) return;
  item->Appearance.CopyFrom(Appearance);
  item->bSeparator = 1;
  item->SetOwnerWindow(pWindow, nOwnerMode);
  // The position names the item to follow, unlike in pInsertChild: 0 puts the separator at index
  // 1, and -1 puts it at the front.
  InsertAt(item, position + 1);
  ItemsChanged();
}

void CMenu::AdoptItem(CMenuItem* item, int32_t position) noexcept {
  if (!item) return;
  item->pParent = this;
  // The menu takes its own reference, which DeleteItem or ReleaseItems gives back; the caller's
  // reference is untouched.
  item->nAddReference();
  InsertAt(item, position + 1);
  ItemsChanged();
}

void CMenu::DeleteItem(int32_t index) noexcept {
  if (index < 0 || size_t(index) >= Items.size()) return;
  CMenuItem* item = Items[size_t(index)];
  // Hiding has to come before the erase, while the item still has its parent and its place in
  // Items, from which its visible position is counted.
  if (native_.bExists()) item->SetVisibleFlag(false);
  Items.erase(Items.begin() + index);
  item->pParent = nullptr;
  item->nReleaseReference();
  ItemsChanged();
}

int32_t CMenu::nIndexOf(const CMenuItem* item) const noexcept {
  for (size_t i = 0; i < Items.size(); ++i)
    if (Items[i] == item) return int32_t(i);
  return -1;
}

// Counts the visible items before this one: in the order shown, hidden, shown, the third item
// answers 1. A hidden item answers -1, as does one that is not in this menu.
int32_t CMenu::nVisibleIndexOf(const CMenuItem* item) const noexcept {
  int32_t visible = 0;
  for (const CMenuItem* each : Items) {
    if (each == item) return each->bItemVisible ? visible : -1;
    if (each->bItemVisible) ++visible;
  }
  return -1;
}

// The first item with the command decides, and -1 is the answer if that item is hidden. Sub-menus
// are not searched.
int32_t CMenu::nVisibleIndexOfCommand(uint32_t command) const noexcept {
  for (const CMenuItem* item : Items)
    if (item->wCommand == command) return nVisibleIndexOf(item);
  return -1;
}

// The qualified call bypasses CMenu's override, so without `deep` a sub-menu is compared by its
// own name and its items are left out.
CMenuItem* CMenu::pFindInItems(const std::u16string& name, bool deep) noexcept {
  for (CMenuItem* item : Items)
    if (CMenuItem* found = deep ? item->pFindByName(name) : item->CMenuItem::pFindByName(name)) return found;
  return nullptr;
}

CMenuItem* CMenu::pFindByName(const std::u16string& name) noexcept {
  if (CMenuItem* self = CMenuItem::pFindByName(name)) return self;
  return pFindInItems(name, true);
}

ILanguageObject* CMenu::pFindByName(const char16_t* name, uint32_t kind) noexcept {
  if (!name) return nullptr;
  if (kind == kLookupNone) {
    for (CMenuItem* item : Items)
      if (item->bIsNamed(name)) return item;
    return nullptr;
  }
  if (!*name) return nullptr;
  if (kind != kLookupOther && bIsNamed(name)) return this;
  if (kind == kLookupUpwards) return pWindow ? pWindow->pFindByName(name, kind) : nullptr;
  return pFindInItems(name, true);
}

// A zero handle matches no menu, so a menu whose native menu is not built cannot be found by it.
CMenu* CMenu::pFindMenuOfHandle(platform::ui::Hmenu handle) noexcept {
  if (handle && native_.hGetHandle() == handle) return this;
  for (CMenuItem* item : Items)
    if (CMenu* menu = item->pAsMenu())
      if (CMenu* found = menu->pFindMenuOfHandle(handle)) return found;
  return nullptr;
}

int32_t CMenu::nMaxCommand() const noexcept {
  int32_t most = wCommand;
  for (const CMenuItem* item : Items) {
    // pAsMenu cannot be called on a const item, so bIsMenu guards the static_cast instead.
    const int32_t below = item->bIsMenu() ? static_cast<const CMenu*>(item)->nMaxCommand() : item->wCommand;
    if (below > most) most = below;
  }
  return most;
}

// A sub-menu is passed to the callback before its items. The loops run over the live lists, so the
// callback must not add or remove items.
void CMenu::EnumItems(const std::function<void(CMenuItem*)>& callback, bool withSelf) noexcept {
  if (withSelf) callback(this);
  for (CMenuItem* item : Items) {
    if (CMenu* menu = item->pAsMenu()) menu->EnumItems(callback, true);
    else callback(item);
  }
}

bool CMenu::bAnyItemHasImage() const noexcept {
  for (const CMenuItem* item : Items)
    if (!item->ImageName.empty()) return true;
  return false;
}

ILanguageObject* CMenu::pSubElementAt(uint32_t index) noexcept {
  return index < Items.size() ? Items[index] : nullptr;
}

CMenuItem* CMenu::pFindByCommand(uint32_t command) noexcept {
  if (wCommand == command) return this;
  // A soft key counts visible items only, and `wanted` drops only when one is passed. With hidden,
  // A, B and command 1002, it starts at 1, A lowers it to 0 and B is returned. Too few visible
  // items give null, with no search by command.
  if (command == kFirstSoftKey || command == kSecondSoftKey) {
    uint32_t wanted = command - kFirstSoftKey;
    for (CMenuItem* item : Items)
      if (item->bItemVisible && wanted-- == 0) return item;
    return nullptr;
  }
  for (CMenuItem* item : Items)
    if (CMenuItem* found = item->pFindByCommand(command)) return found;
  return nullptr;
}

// A hidden or disabled menu closes its whole branch to shortcuts. kNotSelf holds for this level
// only and is removed for the items; kOneLevel becomes kNotBelow for them, so they test themselves
// but go no deeper.
CMenuItem* CMenu::pFindByShortcut(uint32_t key, uint32_t flags) noexcept {
  if (!bItemVisible || bIsDisabled()) return nullptr;
  if (!(flags & kNotSelf))
    if (CMenuItem* self = CMenuItem::pFindByShortcut(key, flags)) return self;
  if (flags & kNotBelow) return nullptr;
  uint32_t below = flags & ~kNotSelf;
  if (flags & kOneLevel) below |= kNotBelow;
  for (CMenuItem* item : Items)
    if (CMenuItem* found = item->pFindByShortcut(key, below)) return found;
  return nullptr;
}

// Compares the character after an ampersand without regard to case, so "S&ave" answers to both a
// and A. The bound on `at` keeps an ampersand at the end from being read past.
CMenuItem* CMenu::pFindByMnemonic(char16_t character) noexcept {
  const std::u16string wanted = Upper(std::u16string(1, character));
  for (CMenuItem* item : Items) {
    const std::u16string caption = Upper(item->Caption);
    for (size_t at = caption.find(u'&'); at != std::u16string::npos && at + 1 < caption.size();
         at = caption.find(u'&', at + 1))
      if (caption[at + 1] == wanted[0]) return item;
  }
  return nullptr;
}

bool CMenu::bIsDisabled() noexcept {
  if (nItemState == kGreyed) return true;
  // One visible item is enough to hand the decision to the item's own rule; an empty menu or one
  // with all items hidden is disabled.
  for (const CMenuItem* item : Items)
    if (item->bItemVisible) return CMenuItem::bIsDisabled();
  return true;
}

void CMenu::SetOwnerWindow(CField* window, int32_t mode) noexcept {
  CMenuItem::SetOwnerWindow(window, mode);
  for (CMenuItem* item : Items) item->SetOwnerWindow(window, mode);
}

void CMenu::AppendDump(std::u16string& text, int32_t depth) noexcept {
  // The menu at depth 0 adds no line for itself, only those of its items.
  if (depth > 0) CMenuItem::AppendDump(text, depth);
  for (CMenuItem* item : Items) {
    text += u"\r\n";
    item->AppendDump(text, depth + 1);
  }
}

void CMenu::CollectByGroup(const std::u16string& name, std::vector<CMenuItem*>& list) noexcept {
  CMenuItem::CollectByGroup(name, list);
  for (CMenuItem* item : Items) item->CollectByGroup(name, list);
}

void CMenu::CopyVisibilityTo(CMenuItem& target) noexcept {
  CMenuItem::CopyVisibilityTo(target);
  CMenu* menu = target.pAsMenu();
  // Items are paired by index, so lists of different length are left alone; CopyHandlersTo instead
  // pairs as far as the shorter list goes.
  if (!menu || menu->Items.size() != Items.size()) return;
  for (size_t i = 0; i < Items.size(); ++i) Items[i]->CopyVisibilityTo(*menu->Items[i]);
}

// One counter is passed by reference through the whole tree, each menu before its items.
void CMenu::Renumber(uint32_t& counter) noexcept {
  CMenuItem::Renumber(counter);
  for (CMenuItem* item : Items) item->Renumber(counter);
}

void CMenu::SetContextField(CField* field) noexcept {
  CMenuItem::SetContextField(field);
  for (CMenuItem* item : Items) item->SetContextField(field);
}

void CMenu::CopyHandlersTo(CMenuItem& target) noexcept {
  if (CMenu* menu = target.pAsMenu())
    for (size_t i = 0; i < Items.size() && i < menu->Items.size(); ++i) Items[i]->CopyHandlersTo(*menu->Items[i]);
  CMenuItem::CopyHandlersTo(target);
}

bool CMenu::bBuildNative(CField*, int32_t) noexcept {
  if (native_.bExists()) return true;
  if (!native_.bCreate(bPopup)) return false;
  int32_t visible = 0;
  for (CMenuItem* item : Items) {
    // A sub-menu builds its native menu before its entry is inserted here. `visible` advances only
    // for shown items, so the native positions have no gaps.
    item->bBuildNative(nullptr, 0);
    if (item->bItemVisible) native_.InsertItem(item, visible++);
  }
  return true;
}

void CMenu::DestroyNative() noexcept {
  if (!native_.bExists()) return;
  for (CMenuItem* item : Items) item->DestroyNative();
  native_.Destroy();
}

// The old entry is removed at `before`, because the item's present state no longer tells where it
// was. Hiding the second of three visible items removes entry 1 and inserts nothing; an item still
// visible goes back in at its current visible position.
void CMenu::RefreshInParent(CMenuItem* item, int32_t before) noexcept {
  if (native_.bExists()) {
    native_.RemoveAt(before);
    if (item->bItemVisible) native_.InsertItem(item, nVisibleIndexOf(item));
  }
  if (item->bIsBarItem()) RefreshBar();
}
