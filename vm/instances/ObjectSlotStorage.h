#pragma once
// Object slots as stored values: the storage services of the codes 37
// (class instance) and 4133 (class reference), both checked against their
// class, and 16421 (slot that takes any class), so variables and array
// elements of those codes are set up, copied and released like any other
// value; and the set-up and release of object-slot members of instance and
// structure data.
#include <cstdint>

class CAttributeList;
class CExecContext;
class IInstanceHolder;
class CValueType;

// Whether stored values of the type are object slots (37, 4133, 16421).
bool bIsObjectSlotType(const CValueType& type) noexcept;

// Slot flags of a declared object variable or member: weak (attribute 6),
// composition (32), association (33).
uint32_t nDeclaredSlotFlags(const CAttributeList* pAttributes) noexcept;

// An empty slot with the flags.
void InitObjectSlot(void* pStorage, uint32_t nFlags) noexcept;
// Releases the slot's instance with the slot's flags (the holder gives the
// owner a composition slot is removed from) and clears the slot.
void ReleaseObjectSlot(void* pStorage, IInstanceHolder* pHolder, CExecContext* pContext) noexcept;
