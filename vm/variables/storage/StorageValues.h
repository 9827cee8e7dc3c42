#pragma once
// The bytes that hold one value of a value type inside a variable, an array
// element or a structure member (the layout of CValueType::nStorageSize):
// building the initial content, converting a value into it, reading it back
// as a value, and releasing what it holds. Storage may lie at any address,
// so it is read and written with memcpy only.
#include <cstdint>
#include <cstring>

#include "common/strings/CRefString.h"
#include "vm/types/valuetypes/ValueType.h"

// Holds the data of one value in the form typed values and stack entries
// carry it (20 bytes: a number, a date, inline text, a string handle, an
// object pointer).
struct SValueData {
  alignas(8) uint8_t bytes[20];
};

template <class T>
T LoadStorage(const void* p) noexcept {
  T value;
  std::memcpy(&value, p, sizeof value);
  return value;
}
template <class T>
void StoreStorage(void* p, T value) noexcept {
  std::memcpy(p, &value, sizeof value);
}

// Whether storage of the type holds a string handle (variable-length wide,
// 8-bit or byte strings and the data-source names 20 and 134).
bool bStorageHoldsHandle(const CValueType& type) noexcept;
// The declared fixed length of a string or buffer (16, 19, 28); 0 when the
// value is of variable length.
uint32_t nFixedLength(const CValueType& type) noexcept;

// Writes the empty value of the type: zero bytes, an empty typed value for
// the variant code 31. False when the type has no storage form here.
bool bInitStorageForType(const CValueType& type, void* pStorage) noexcept;
// Releases what the storage holds (string handles, the variant's value) and
// leaves it empty.
void FreeStorageForType(const CValueType& type, void* pStorage) noexcept;

// Converts a value (its data and code) into storage of a type. Fixed strings
// keep at most n characters, fixed buffers at most n bytes (answer 1, the
// truncation warning, when bytes were dropped); numerics are stored in the
// type's digits and decimals. Answers a conversion result: 100 and above is
// a failure, and the storage is then unchanged.
int nConvertIntoStorage(const void* pSource, uint16_t nSourceCode, void* pStorage, const CValueType& type,
                        uint32_t nOptions) noexcept;

// Reads storage of a type into value data of code *pCode: handles get a new
// reference, fixed strings a new string, numerics a new numeric object
// (*pbOwned true for all three: the reader releases them). False when the
// type has no plain value form or no memory is left.
bool bReadStorageValue(const void* pStorage, const CValueType& type, SValueData* pOut, uint16_t* pCode,
                       bool* pbOwned) noexcept;
