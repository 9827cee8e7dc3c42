#pragma once
// The index a stack entry gives for one element of a value.
#include <cstdint>

class CExecContext;
class CXError;
struct CStackEntry;

// A number (types 1 to 15) read as a 32-bit integer; false when the entry
// holds no such number (a list of several indices among others).
bool bReadElementIndex(const CStackEntry& index, int32_t* pnIndex, CExecContext* pContext, CXError* pError) noexcept;
