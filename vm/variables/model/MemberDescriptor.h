#pragma once
// Resolution of a compiled member descriptor (obj.Name on a value) into a
// property of the value: by the table of property numbers the compiler put
// in the descriptor for each storage kind, else by the member's name in the
// value layer's property name index for the object's storage kind.
#include <cstdint>

class CExecContext;
class CXError;
class IVariable;

// A member descriptor as the compiled code hands it over.
struct SMemberDescriptor {
  const char16_t* pszName;    // the member's name; null or empty when unnamed
  const uint8_t* pKindTable;  // nKindCount 16-bit little-endian property numbers, 0xFFFF none
  uint32_t nKindCount;        // 0: resolve by name
};

// The property number the descriptor gives for a storage kind: by its
// table, or by the installed name index when it has none; -1 none, -2 when
// the table was compiled for fewer kinds than this runtime knows.
int32_t nDescribedPropertyNumber(const SMemberDescriptor& descriptor, int32_t nKind) noexcept;

// The property number of a name for a storage kind, -1 when none.
using PFN_FindPropertyByName = int32_t (*)(int32_t nAccessKind, const char16_t* pszName) noexcept;
// Installs the value layer's name index (null: names resolve to nothing).
void SetPropertyNameIndex(PFN_FindPropertyByName pfnFind) noexcept;

// The body of IVariable slot 36 shared by the variables and the property
// nodes: a new object designating the member's property (slot 35), or null
// with the error set (1180 naming the member, 1056 for an unnamed one, the
// too-recent report when the descriptor's table misses the object's kind).
// An object that already designates a property is refused (1150).
IVariable* pResolveMemberDescriptor(IVariable* pObject, const void* pDescriptor, CExecContext* pContext,
                                    CXError* pError) noexcept;

// The result type of a property of a family in the value layer's property
// tables, -1 when the family's table has no entry for it.
using PFN_PropertyResultType = int32_t (*)(int32_t nFamily, int32_t nProperty) noexcept;
// Installs the value layer's property tables (null: no property has an entry).
void SetPropertyResultTypes(PFN_PropertyResultType pfnResultType) noexcept;
// The property family of properties of values (the property-of-value nodes).
constexpr int32_t kValuePropertyFamily = 2;
// The type code of a property: 16 for the text results (121, 126, 130), 110
// for the variant results (122, 127, 131), 0 for the others, for property
// -1 and for a property without an entry.
uint16_t nPropertyTypeCode(int32_t nFamily, int32_t nProperty, CExecContext* pContext) noexcept;
