// The records of menu items and menus in window descriptions. An item: its
// name, unique id, version (708 written, 701-800 read), caption, image
// name, state, initial visibility (from 702), second text, command id,
// separator and checked flags, shortcut key, appearance, groups (from 703)
// and an extension (from 704). A menu: its version (706 written, 700-800
// read), its item part, the count of its items and each item's sub-menu
// flag and record, then (from 705) an extension holding (from 706) the
// menu setting.
#include "common/binarystream/BinaryStream.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"
#include "controls/standard/menus/Menu.h"

namespace {

constexpr int32_t kVersionWithVisibility = 702, kVersionWithGroups = 703, kVersionWithExtension = 704;
constexpr int32_t kVersionWithReservedWord = 706, kVersionWithFirstWord = 707, kVersionWithSecondWord = 708;
constexpr uint32_t kItemExtensionLength = 12, kMenuExtensionLength = 8;
constexpr uint32_t kSecondExtensionWord = 0xFFFFFFFF;
// Sub-menus nest at most this deep, as the platform's menus do.
constexpr int32_t kMostMenuDepth = 16;

int32_t nDepthOf(const CMenuItem* item) noexcept {
  int32_t depth = 0;
  for (const CMenu* parent = item->pParent; parent; parent = parent->pParent) ++depth;
  return depth;
}

// A record that ran past the bytes present: error 10011 (bytes wanted,
// bytes present) unless one is pending.
void CheckNotPastEnd(CBinaryStream& stream, uint32_t start) noexcept {
  if (stream.bReadPastEnd() && !bHasPendingError())
    SetPendingError(kErrRecordOverrun, stream.nSize() - start + 1, stream.nSize() - start);
}

bool bReadText(CBinaryStream& stream, std::u16string& text) noexcept {
  if (bReadDescText(stream, text)) return true;
  if (!bHasPendingError()) SetPendingError(kErrRecordOverrun, stream.nPosition() + 1, stream.nSize());
  return false;
}

}  // namespace

bool CMenuItem::bWriteDescription(CBinaryStream& stream) noexcept { return bWriteItemPart(stream); }

void CMenuItem::ReadDescription(CBinaryStream& stream) noexcept { ReadItemPart(stream); }

bool CMenuItem::bWriteItemPart(CBinaryStream& stream) noexcept {
  const char16_t* name = pszGetName();
  bool ok = bWriteDescText(stream, name ? name : u"") && stream.WriteInt64(qwUniqueId());
  ok = stream.WriteInt32(uint32_t(kWrittenVersion)) && bWriteDescText(stream, Caption) &&
       bWriteDescText(stream, ImageName) && ok;
  ok = stream.WriteInt32(uint32_t(nItemState)) && stream.WriteInt32(uint32_t(nInitialVisibility)) && ok;
  ok = bWriteDescText(stream, SecondText) && stream.WriteInt16(wCommand) && stream.WriteInt32(bSeparator) &&
       stream.WriteInt32(bChecked) && stream.WriteInt32(nShortcutKey) && ok;
  ok = Appearance.bWrite(stream) && bWriteDescText(stream, Groups) && ok;
  ok = stream.WriteInt32(kItemExtensionLength) && stream.WriteInt32(0) && stream.WriteInt32(kSecondExtensionWord) && ok;
  return ok;
}

void CMenuItem::ReadItemPart(CBinaryStream& stream) noexcept {
  const uint32_t start = stream.nPosition();
  std::u16string name;
  if (!bReadText(stream, name)) return;
  SetName(name.c_str());
  const uint64_t identity = stream.ReadInt64();
  SetIdentity(uint32_t(identity), uint32_t(identity >> 32));
  int32_t version = 0;
  if (!bReadVersion(stream, kOldestVersion, kNewestVersion, &version)) return;
  if (!bReadText(stream, Caption) || !bReadText(stream, ImageName)) return;
  nItemState = int32_t(stream.ReadInt32());
  if (version >= kVersionWithVisibility) {
    nInitialVisibility = int32_t(stream.ReadInt32());
  } else if (nItemState == kOldInvisible) {
    nItemState = kActive;
    nInitialVisibility = 0;
  } else {
    nInitialVisibility = 1;
  }
  bItemVisible = nInitialVisibility != 0;
  if (!bReadText(stream, SecondText)) return;
  wCommand = stream.ReadInt16();
  bSeparator = stream.ReadInt32();
  bChecked = stream.ReadInt32();
  nShortcutKey = stream.ReadInt32();
  Appearance.Read(stream);
  if (bHasPendingError()) return;
  if (version >= kVersionWithGroups && !bReadText(stream, Groups)) return;
  if (version == kVersionWithReservedWord) stream.ReadInt32();
  if (version >= kVersionWithExtension) {
    const uint32_t at = stream.nPosition();
    const uint32_t length = stream.ReadInt32();
    if (version >= kVersionWithFirstWord) stream.ReadInt32();
    if (version >= kVersionWithSecondWord) stream.ReadInt32();
    CheckNotPastEnd(stream, start);
    EndRecord(stream, at, length);
  }
  CheckNotPastEnd(stream, start);
}

bool CMenu::bWriteDescription(CBinaryStream& stream) noexcept {
  bool ok = stream.WriteInt32(uint32_t(kWrittenMenuVersion)) && bWriteItemPart(stream);
  ok = stream.WriteInt32(uint32_t(Items.size())) && ok;
  for (CMenuItem* item : Items)
    ok = stream.WriteInt32(item->bIsMenu() ? 1 : 0) && item->bWriteDescription(stream) && ok;
  return stream.WriteInt32(kMenuExtensionLength) && stream.WriteInt32(nMenuSetting) && ok;
}

void CMenu::ReadDescription(CBinaryStream& stream) noexcept {
  const uint32_t start = stream.nPosition();
  if (nDepthOf(this) >= kMostMenuDepth) {
    SetPendingError(kErrInvalidDescription, kMostMenuDepth);
    return;
  }
  int32_t version = 0;
  if (!bReadVersion(stream, kOldestMenuVersion, kNewestMenuVersion, &version)) return;
  ReadItemPart(stream);
  if (bHasPendingError()) return;
  ReleaseItems();
  native_.Destroy();
  const uint32_t count = stream.ReadInt32();
  // Every stored item takes at least its flag and its record's first bytes.
  if (stream.bReadPastEnd() || count > stream.nRemaining() / 8) {
    SetPendingError(kErrRecordOverrun, count, stream.nRemaining());
    return;
  }
  for (uint32_t i = 0; i < count; ++i) {
    const bool subMenu = stream.ReadInt32() != 0;
    CMenuItem* item = pInsertChild(u"", 0, subMenu, -1);
    if (!item) return;
    item->ReadDescription(stream);
    if (bHasPendingError()) return;
  }
  if (version >= kFirstWithExtension) {
    const uint32_t at = stream.nPosition();
    const uint32_t length = stream.ReadInt32();
    if (version >= kFirstWithSetting) nMenuSetting = stream.ReadInt32();
    CheckNotPastEnd(stream, start);
    EndRecord(stream, at, length);
  }
  CheckNotPastEnd(stream, start);
}
