#pragma once
// Object handling that the binary and XML readers and writers share: the
// usability of a held instance, the name test of a declared object type,
// object slots that take and release instances, and the flattened member
// list of an object written by position.
#include <cstdint>
#include <vector>

#include "vm/serialization/Serializer.h"

class CInstance;
class CMemberScope;
class CVariableEntry;
class INamedType;

// An instance that is neither destroyed nor a placeholder.
bool bUsable(const CInstance* pInstance) noexcept;
// Names compared as the language compares them: case and accents ignored.
bool bSameName(const char16_t* pszA, const char16_t* pszB) noexcept;
// Whether the class, or one of its bases, is the object type a place declares.
bool bIsOfNamedType(CMemberScope* pClass, INamedType* pType) noexcept;
// An object slot takes the instance (a new count), the old one released.
void StoreObject(uint8_t* pStorage, CInstance* pInstance) noexcept;
bool bIsVariantPlace(const SWaitingPlace& place) noexcept;
// The object a place holds now (a variant's held object), without a count.
CInstance* pHeldObject(const SWaitingPlace& place) noexcept;
// Object reference codes: 111, 133, 4207.
bool bIsObjectCode(uint16_t nCode) noexcept;
// The data of an instance's own class.
uint8_t* pInstanceData(CInstance* pInstance) noexcept;

// One member of an object, bases first, at its offset in the object's data.
struct SFlatMember {
  uint32_t nOffset = 0;
  const CVariableEntry* pMember = nullptr;
};
// The members a walk in mode 0 keeps, bases first, in declaration order.
std::vector<SFlatMember> FlatMembers(CMemberScope* pScope) noexcept;
