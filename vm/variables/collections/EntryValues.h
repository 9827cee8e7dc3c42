#pragma once
// Reading indexes, keys and positions out of evaluation-stack entries
// without disturbing the entry itself (a copy is dereferenced).
#include <cstdint>

class CExecContext;
class CTypedValue;
class CXError;
struct CStackEntry;

// The entry's value as a typed value; false with the error set.
bool bEntryTypedValue(const CStackEntry& entry, CTypedValue* pOut, CExecContext* pContext, CXError* pError) noexcept;
// The entry's value as a 32-bit integer (numeric values only); false otherwise.
bool bEntryInt32(const CStackEntry& entry, int32_t* pOut, CExecContext* pContext) noexcept;
