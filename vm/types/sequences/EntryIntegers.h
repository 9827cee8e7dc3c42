#pragma once
// Integers and truth values read from evaluation-stack entries, with the
// conversion rules of the value operations.
#include <cstdint>

class CExecContext;
class CXError;
struct CStackEntry;

// False (error set) when the value does not convert.
bool bEntryToInt64(const CStackEntry& entry, int64_t* pOut, CExecContext* pContext, CXError* pError) noexcept;
bool bEntryToInt32(const CStackEntry& entry, int32_t* pOut, CExecContext* pContext, CXError* pError) noexcept;
bool bEntryToBoolean(const CStackEntry& entry, bool* pOut, CExecContext* pContext, CXError* pError) noexcept;
