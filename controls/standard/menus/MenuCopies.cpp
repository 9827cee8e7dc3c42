// Menus and items copied through their records: buffers, record copies,
// an option turned into a sub-menu, the items of another menu copied or
// merged in.
#include "common/binarystream/BinaryStream.h"
#include "controls/standard/menus/Menu.h"

bool CMenuItem::WriteToBuffer(std::vector<uint8_t>& buffer) noexcept {
  CBinaryStream stream;
  if (!bWriteDescription(stream) || !stream.Encode()) return false;
  buffer.assign(stream.pData(), stream.pData() + stream.nSize());
  return true;
}

void CMenuItem::ReadFromBuffer(const std::vector<uint8_t>& bytes) noexcept {
  CBinaryStream stream;
  stream.WriteBytes(bytes.data(), uint32_t(bytes.size()));
  stream.bSetPosition(0);
  ReadDescription(stream);
}

void CMenuItem::CopyRecordTo(CMenuItem& target, uint32_t flags) noexcept {
  CBinaryStream stream;
  const bool partOnly = flags & kItemPartOnly;
  if (!(partOnly ? bWriteItemPart(stream) : bWriteDescription(stream))) return;
  stream.bSetPosition(0);
  if (partOnly) target.ReadItemPart(stream);
  else target.ReadDescription(stream);
  target.bItemVisible = bItemVisible;
  if (!partOnly && (flags & kCopyVisibility) && target.bIsMenu()) CopyVisibilityTo(target);
}

CMenu* CMenuItem::pConvertToMenu() noexcept {
  if (CMenu* self = pAsMenu()) return self;
  auto* menu = new CMenu(pParent, Caption, 1);
  if (!menu) return nullptr;
  CopyRecordTo(*menu, kItemPartOnly);
  menu->SetOwnerWindow(pWindow, nOwnerMode);
  CMenu* parent = pParent;
  if (!parent) return menu;
  wCommand = 0;
  const int32_t index = parent->nIndexOf(this);
  parent->AdoptItem(menu, index);
  menu->nReleaseReference();
  parent->DeleteItem(index);
  return menu;
}

void CMenu::CopyItemsFrom(CMenu& source, int32_t start, int32_t mode, uint32_t* counter) noexcept {
  if (source.Items.empty() || &source == this) return;
  if (start == -1) start = int32_t(Items.size());
  if (start < 0) return;
  const CMenuItemAppearance* appearance = &Appearance;
  if ((!pParent || bIsBarItem()) && !Items.empty()) appearance = &Items[0]->Appearance;
  int32_t invisible = 0;
  const std::vector<CMenuItem*> copied = source.Items;
  for (size_t n = 0; n < copied.size(); ++n) {
    CMenuItem* q = copied[n];
    const int32_t at = start + int32_t(n);
    CMenuItem* target = pInsertChild(u"", 0, q->bIsMenu(), at);
    if (!target) return;
    const bool whole = mode == kCopyKeepingSource || mode == kCopyWhole;
    q->CopyRecordTo(*target, whole ? kCopyVisibility : kItemPartOnly);
    if (counter) target->wCommand = uint16_t((*counter)++);
    if (mode == kCopyKeepingSource) target->SetSourceItem(q);
    else target->CopyAppearanceFrom(*appearance);
    target->SetOwnerWindow(pWindow, mode);
    if (q->pContextField) target->SetContextField(q->pContextField);
    q->CopyHandlersTo(*target);
    if (!native_.bExists()) continue;
    if (target->bItemVisible) native_.InsertItem(target, at - invisible);
    else ++invisible;
  }
}

void CMenu::MergeMenu(CMenu& source, bool atEnd) noexcept {
  if (source.Items.empty()) return;
  if (atEnd && !Items.empty()) InsertSeparator(int32_t(Items.size()) - 1);
  const int32_t count = int32_t(source.Items.size());
  CopyItemsFrom(source, atEnd ? -1 : 0, kCopyKeepingSource, nullptr);
  if (!atEnd) InsertSeparator(count - 1);
}
