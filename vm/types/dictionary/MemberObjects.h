#pragma once
// Property members of the components and the member-name entries that
// gather them under their names.
#include <cstdint>

#include "vm/types/dictionary/ComponentElements.h"
#include "vm/types/dictionary/ElementRecords.h"
#include "vm/types/valuetypes/ValueType.h"

struct CMemberName;

// Restriction bits of a member: no object type may read it (1), write it (2).
enum : uint32_t { kMemberNoRead = 1, kMemberNoWrite = 2 };

struct CMemberDesc {
  ~CMemberDesc() { valueType.Release(); }
  bool bReadableBy(uint32_t objectType) const { return objectType < rowLength && (row[objectType] & kAvailableToRead); }
  bool bWritableBy(uint32_t objectType) const {
    return objectType < rowLength && (row[objectType] & kAvailableToWrite);
  }
  bool bAccessibleBy(uint32_t objectType) const { return bReadableBy(objectType) || bWritableBy(objectType); }
  uint16_t nCode() const { return uint16_t(valueType.nCode() & ~0x100); }
  uint32_t nMemberIndex() const { return record->word28 & 0xFFFF; }
  uint64_t nFlags() const { return uint64_t(record->flags2) << 32 | record->flags; }

  CMemberName* name = nullptr;
  const SElementRecord* record = nullptr;
  const uint8_t* row = nullptr;  // availability bytes, one per object type
  uint32_t rowLength = 0;
  int32_t moduleSlot = 0;
  int32_t component = 0;
  int32_t kind = 0;  // 5 for the two special members, else 0
  uint32_t restrictions = 0;
  int32_t position = 0;
  CValueType valueType;
};

struct CMemberName {
  enum : uint32_t { kDeclared = 1, kSpecial = 2 };
  int32_t nMemberSlots() const {
    int32_t n = 0;
    for (CMemberDesc* member : members) n += member != nullptr;
    return n;
  }
  // Whether every present member has the restriction bit.
  bool bAllRestricted(uint32_t bit) const {
    for (CMemberDesc* member : members)
      if (member && !(member->restrictions & bit)) return false;
    return true;
  }
  bool bHasMember() const { return nMemberSlots() > 0; }
  uint64_t nFlags() const { return uint64_t(flagsHigh) << 32 | flagsLow; }

  const char16_t* names[kColumnCount] = {u"", u"", u""};
  const char16_t* key = u"";
  CMemberDesc* members[kModuleSlotCount] = {};
  uint32_t flagsLow = 0, flagsHigh = 0;
  uint32_t bits = 0;
};
