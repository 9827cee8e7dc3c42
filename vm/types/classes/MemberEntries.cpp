/*
 * Builds member entries, deriving the folded and shared names once at construction; a later change
 * to the written name reaches neither.
 */
#include "vm/types/classes/MemberEntries.h"

#include <algorithm>

#include "common/text/NameKey.h"
#include "vm/types/classes/AttributeList.h"

std::u16string LookupName(const std::u16string& name) {
  CNameKey key;
  key.source = name.c_str();
  UpdateNameKey(key);
  return key.key;
}

CMemberEntry::CMemberEntry(CMemberScope* owner, uint32_t kind, std::u16string written, uint8_t flags) noexcept
    : pOwner(owner), nKind(kind), name(std::move(written)), nFlags(flags) {
  // The parameter has been moved from by now, so both forms are taken from the member.
  lookupName = LookupName(name);
  sharedName.nAssignWideZ(name.c_str());
}

CMemberEntry::~CMemberEntry() { delete pAttributes; }

CPropertyEntry::CPropertyEntry(CMemberScope* owner, std::u16string written, uint8_t getter, uint8_t setter) noexcept
    : CMemberEntry(owner, kMemberProperty, std::move(written), 0), nGetterAccess(getter), nSetterAccess(setter) {
  // The smaller level wins: getter 2 with setter 0x44 gives flags 0x42, static although only the
  // setter is.
  const uint8_t level = std::min<uint8_t>(getter & kMemberAccessMask, setter & kMemberAccessMask);
  nFlags = uint8_t(((getter | setter) & (kMemberStatic | kMemberVirtual)) | level);
}
