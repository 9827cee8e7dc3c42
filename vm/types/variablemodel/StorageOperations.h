#pragma once
// Operations on stored values that depend only on the value type: reading a
// stored value as a typed value, initialising, freeing, copying and
// resetting one value or a run of values, classifying a type's storage and
// testing a stored value for null. Codes whose objects (arrays, associative
// arrays, class instances, automation objects, reference pairs) have no
// storage services here are refused with error 1081 naming the value.
#include <cstdint>

#include "vm/types/valuetypes/ValueType.h"

class CExecContext;
class CTypedValue;
class CXError;

enum : uint32_t { kErrNullTestNotAvailable = 1098 };

// Per-type storage flags.
enum : uint8_t {
  kStorageNeedsInit = 0x1,     // a default value is set after allocation
  kStorageNeedsFree = 0x2,     // the value holds something to free
  kStorageReleaseOld = 0x4,    // a raw copy first releases the destination's content
  kStorageAddRefCopy = 0x8,    // a raw copy takes references on what it copied
};
uint8_t nStorageFlags(const CValueType& type) noexcept;

// 0 inline with a fixed size beyond a scalar, 1 plain scalar, 2 structure,
// 3 anything else.
int32_t nStorageClass(const CValueType& type) noexcept;

// Modes of bTypedValueFromStorage.
enum : uint32_t {
  kStorageStackForm = 0x1,      // references and pointers instead of inline data
  kStorageKeepAnsiDates = 0x2,  // 128 and 129 stay 8-bit instead of becoming 24 and 25
};
// Sets the typed value from stored data; false (no error) when the form is
// not available in that mode or the code has no typed-value form here.
bool bTypedValueFromStorage(const void* pStorage, const CValueType& type, CTypedValue* pOut,
                            uint32_t nMode) noexcept;

// Gives each of nCount values the type's default when the type needs
// initialisation, else zero-fills the run when bZeroFill is set.
bool bInitStorageRun(void* pStorage, const CValueType& type, const char16_t* pszName, uint32_t nContext1,
                     uint32_t nContext2, uint32_t nCount, bool bZeroFill, uint32_t nMode, CExecContext* pContext,
                     CXError* pError) noexcept;
// Frees each of nCount values when the type holds something to free.
void FreeStorageRun(void* pStorage, const CValueType& type, uint32_t nCount, CExecContext* pContext) noexcept;
// Takes one more reference on what one stored value holds: a string handle
// (a text of variable length, a data-source name) or the counted object of
// a registered code that shares its values by count; other values hold
// nothing counted and are left alone.
void AddRefStorage(CExecContext* pContext, const CValueType& type, const void* pStorage) noexcept;
// Drops the reference that AddRefStorage takes, on the same values, and
// leaves the stored bytes as they are (the last reference frees the object
// they point to).
void ReleaseStorage(CExecContext* pContext, const CValueType& type, const void* pStorage) noexcept;

// Frees the stored value and gives it the type's default again.
bool bResetStorage(void* pStorage, const CValueType& type, uint32_t nContext, uint32_t nSecond, uint32_t nMode,
                   const char16_t* pszName, CExecContext* pContext, CXError* pError) noexcept;

// Assigns one stored value; source and destination may be the same.
bool bCopyStorage(void* pDest, const void* pSource, const CValueType& type, uint32_t nSecond,
                  const char16_t* pszName, CExecContext* pContext, CXError* pError) noexcept;
// Copies nCount values into a run that holds nothing yet (freshly allocated
// or freed).
bool bCopyStorageRun(void* pDest, const void* pSource, const CValueType& type, const char16_t* pszName,
                     uint32_t nContext, uint32_t nCount, CExecContext* pContext, CXError* pError) noexcept;

// *pbNull is 1 when the stored value counts as null. bInline: a numeric is
// stored packed rather than as a pointer to a numeric object. False with
// error 1104 for a stored date that does not parse, 1098 for a type without
// a null test.
bool bIsNullValue(const void* pStorage, const CValueType& type, int32_t* pbNull, bool bInline,
                  CExecContext* pContext, CXError* pError) noexcept;
