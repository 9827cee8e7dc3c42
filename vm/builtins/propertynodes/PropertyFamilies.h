#pragma once
// The property tables of the element registry that access nodes use: per
// family the highest property id and one descriptor per id, plus the two
// ids each family fixes (the default property a whole-object read or write
// takes, and the property that hands out the object itself).
#include <cstdint>

enum : int32_t {
  kFamilyDatabase = 1,     // elements of the database engine
  kFamilyGate = 3,         // controls and windows
  kFamilyOwnProperty = 4,  // objects that read and write their properties themselves
  kFamilyFive = 5,
};

constexpr int32_t kNoProperty = -1;

struct SNodePropertyDescriptor {
  uint16_t declaredType = 0;  // bit 0x0100 is ignored
  int16_t componentId = 0;    // the property's id in the component's record
};

// Availability bits of a property for one object type: readable and
// writable (the registry tests these two, one per direction of access).
enum : uint8_t { kAvailableRead = 0x08, kAvailableWrite = 0x04 };

struct SPropertyTable {
  int32_t highest = -1;
  const SNodePropertyDescriptor* descriptors = nullptr;  // highest + 1 of them
  // One row per property, one byte per object type (rowLength of them);
  // none: no property is available to any type.
  const uint8_t* availability = nullptr;
  uint32_t rowLength = 0;
};

// Installs (null: removes) the table of a family.
void InstallPropertyTable(int32_t nFamily, const SPropertyTable* pTable) noexcept;
// The descriptor of an id, or null when the family has no table or the id
// lies outside it.
const SNodePropertyDescriptor* pPropertyDescriptor(int32_t nFamily, int32_t nId) noexcept;
// The highest id of a family's table, kNoProperty without a table.
int32_t nHighestProperty(int32_t nFamily) noexcept;
// Whether the property is available to objects of the type for reading or
// writing (either availability bit, as a saved state asks).
bool bAvailableFor(int32_t nFamily, int32_t nId, uint32_t nObjectType) noexcept;
// The declared type without bit 0x0100.
inline uint16_t nDeclaredType(const SNodePropertyDescriptor& descriptor) noexcept {
  return uint16_t(descriptor.declaredType & 0xfeff);
}

// The code of a property's values when its declared type is a text one:
// 16 for the types 121, 126 and 130, 110 for 122, 127 and 131; else 0.
uint16_t nDeclaredTextCode(int32_t nFamily, int32_t nId) noexcept;

// The default property of a family, kNoProperty when it has none.
int32_t nDefaultProperty(int32_t nFamily) noexcept;
// The object-itself property of a family, kNoProperty when it has none.
int32_t nObjectItselfProperty(int32_t nFamily) noexcept;
