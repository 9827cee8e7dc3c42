#pragma once
// Loads a slot from a raw value in storage (byte code constants, variable
// storage): the value at an address on any byte boundary, read by the code
// in the low byte of the type word. Bit 0x100 of the type word marks a null
// value. Codes without a loader here are refused and leave the slot alone.
// The source's value type, when the caller has one, tells the array and
// counted-text forms apart. Loaders that can fail for a reason the caller
// must see (a class instance without storage, a VARIANT that cannot be
// copied, a value object that cannot be read) record it in pError.
#include <cstdint>

class CValueType;
class CXError;
struct CStackEntry;

bool bLoadRaw(CStackEntry* pSlot, const void* pStorage, uint16_t nTypeWord,
                   const CValueType* pSourceType = nullptr, CXError* pError = nullptr) noexcept;
