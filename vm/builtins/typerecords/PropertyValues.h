#pragma once
// Reading and writing the values that the property handlers of the
// machine's types exchange through a stack entry, and the instance behind a
// handler's object.
#include <cstdint>

#include "vm/builtins/typerecords/VmTypeRecords.h"

class CRefString;
class CTypedValue;
class IObjectBase;

inline IObjectBase* pObjectOf(void* pObject) noexcept { return static_cast<IObjectBase*>(pObject); }

// False (with the error set) when the value has no form of that kind.
bool bReadInt32(const CStackEntry& value, int32_t* pnOut, CXError* pError) noexcept;
bool bReadText(const CStackEntry& value, CRefString* pOut, CXError* pError) noexcept;
bool bReadInt64(const CStackEntry& value, int64_t* pnOut, CXError* pError) noexcept;
bool bReadReal(const CStackEntry& value, double* pdOut, CXError* pError) noexcept;
bool bReadTypedValue(const CStackEntry& value, CTypedValue* pOut, CXError* pError) noexcept;

void StoreReal(CStackEntry* pValue, double d) noexcept;
// The handlers' answers.
inline uint32_t nDone(bool bDone) noexcept { return bDone ? 0 : kVmPropertyFailed; }
