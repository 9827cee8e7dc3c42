#pragma once
// The bytes that hold one value of a value type inside a variable, an array
// element or a structure member (the layout of CValueType::nStorageSize):
// building the initial content, converting a value into it, reading it back
// as a value, and releasing what it holds. Storage may lie at any address,
// so it is read and written with memcpy only.
#include <cstdint>
#include <cstring>

#include "common/datetime/DateTime.h"
#include "common/strings/CRefString.h"
#include "vm/types/valuetypes/ValueType.h"

class CExecContext;
class CXError;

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

// Builds the initial content of storage of the type: zero bytes, an empty
// typed value (31), the value's name for a data-source name (20; 8-bit for
// 134), and for a code whose owner registered a storage kind that kind's
// set-up (a new array, structure or container), given the value's name for
// its messages, the context and the error object. False when that set-up
// failed, with its error, or error 1081 naming the value when it gave none.
bool InitStorageForType(void* pStorage, const CValueType& type, const char16_t* pszName = nullptr,
                        CExecContext* pContext = nullptr, CXError* pError = nullptr) noexcept;
// Writes the default value of the type into the storage: its initial
// content (InitStorageForType), then for a date (24, 128) today's date, a
// time (25, 129) the current time and a date-time (26) both, read from the
// clock the library start installs (which honours a simulated date); for
// codes 53-55 a new description object (DescriptionObjects.h), the storage
// left as it was when none can be made. False with the error set when the
// content cannot be made.
bool bInitDefaultValue(CExecContext* pContext, const CValueType& type, void* pStorage,
                       CXError* pError = nullptr) noexcept;
// Whether the type's default value comes from the clock (dates and times).
bool bTakesClockDefault(const CValueType& type) noexcept;
// The clock of default dates and times.
using PFN_DefaultValueClock = SDateTime (*)() noexcept;
void SetDefaultValueClock(PFN_DefaultValueClock pfnClock) noexcept;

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
