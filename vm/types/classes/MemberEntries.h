#pragma once
// The entries of a member scope: one object per member variable, method,
// constant and property, each with the name as written and its lookup form
// (case and accents folded).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "vm/types/valuetypes/ValueType.h"

class CAttributeList;
class CMemberScope;

enum EMemberKind : uint32_t {
  kMemberVariable = 1,
  kMemberMethod = 2,
  kMemberConstant = 3,
  kMemberProperty = 12,
  kMemberNamedItem = 13,  // items of the fifth list that type descriptions fill
};

// Bits of an entry's flags byte.
enum : uint8_t {
  kMemberAccessMask = 0x0F,  // access level (2, 4 or 8) and its variant bit 0
  kMemberStatic = 0x40,
  kMemberVirtual = 0x80,
};

class CMemberEntry {
 public:
  CMemberEntry(CMemberScope* pOwner, uint32_t nKind, std::u16string name, uint8_t nFlags) noexcept;
  CMemberEntry(const CMemberEntry&) = delete;
  CMemberEntry& operator=(const CMemberEntry&) = delete;
  virtual ~CMemberEntry();

  CMemberScope* pOwner = nullptr;
  uint32_t nKind = 0;
  std::u16string name;        // as written
  std::u16string lookupName;  // folded
  // The written name once more, shared (one count each) by the variables
  // bound to the member, so binding one copies no text.
  CRefString sharedName;
  uint8_t nFlags = 0;
  CAttributeList* pAttributes = nullptr;  // owned; null when none

  bool bStatic() const noexcept { return (nFlags & kMemberStatic) != 0; }
};

class CVariableEntry : public CMemberEntry {
 public:
  CVariableEntry(CMemberScope* pOwner, std::u16string name, uint8_t nFlags) noexcept
      : CMemberEntry(pOwner, kMemberVariable, std::move(name), nFlags) {}
  ~CVariableEntry() override { type.Release(); }
  CValueType type;      // one reference held
  uint32_t nOffset = 0;  // after the base parts, or in the static block
  // Lookup form of the name given by the display-name attribute (the name
  // as written without one); made on first use.
  std::u16string mappedLookup;
  bool bMappedLookupMade = false;
  // The member's serialisation extension block; made on first demand.
  std::unique_ptr<std::array<uint8_t, 16>> pExtension;
};

struct SMethodOverload {
  uint64_t nCodeId = 0;
  uint32_t nKindWord = 0;
  uint32_t nReserved = 0;
};
static_assert(sizeof(SMethodOverload) == 16);

class CMethodEntry : public CMemberEntry {
 public:
  CMethodEntry(CMemberScope* pOwner, std::u16string name, uint8_t nFlags) noexcept
      : CMemberEntry(pOwner, kMemberMethod, std::move(name), nFlags) {}
  uint64_t nCodeId = 0;
  uint32_t nKindWord = 0;  // procedure kind in the upper 16 bits
  std::vector<SMethodOverload> overloads;
};

class CConstantEntry : public CMemberEntry {
 public:
  CConstantEntry(CMemberScope* pOwner, std::u16string name, uint8_t nFlags) noexcept
      : CMemberEntry(pOwner, kMemberConstant, std::move(name), nFlags) {}
  CTypedValue value;
};

class CPropertyEntry : public CMemberEntry {
 public:
  // Flags combine the two accessors: their static and virtual bits, and the
  // wider (smaller) of their access levels.
  CPropertyEntry(CMemberScope* pOwner, std::u16string name, uint8_t nGetterAccess, uint8_t nSetterAccess) noexcept;
  ~CPropertyEntry() override { type.Release(); }
  CValueType type;
  uint8_t nGetterAccess = 0;
  uint8_t nSetterAccess = 0;
  uint64_t nCodeId = 0;
  uint32_t nExtra = 0;
};

// An item found by its name (compared with a key's lookup form) or its number.
class CNamedItemEntry : public CMemberEntry {
 public:
  CNamedItemEntry(CMemberScope* pOwner, std::u16string name, uint32_t nItemNumber, uint8_t nFlags) noexcept
      : CMemberEntry(pOwner, kMemberNamedItem, std::move(name), nFlags), nNumber(nItemNumber) {}
  uint32_t nNumber = 0;
};

// Kind words of the constructor and destructor methods.
inline bool bIsConstructorKind(uint32_t nKindWord) noexcept { return (nKindWord >> 16) == 0x9; }
inline bool bIsDestructorKind(uint32_t nKindWord) noexcept { return (nKindWord >> 16) == 0xA; }

// The lookup form of a name (case and accents folded).
std::u16string LookupName(const std::u16string& name);
