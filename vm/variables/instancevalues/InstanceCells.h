#pragma once
// Reference cells of class instances: a 32-bit word (possibly unaligned)
// holding an instance pointer or 0, with one count of the instance.
#include <cstdint>

class CExecContext;
class CInstance;
class CXError;

// The instance a cell holds, without a count; null for an empty cell.
CInstance* pCellInstance(const uint8_t* pCell) noexcept;

// Drops the count of the instance held, stores the new one and counts it
// (nothing for null). Answers 1.
bool bSetInstanceRef(uint8_t* pCell, CInstance* pInstance, CExecContext* pContext) noexcept;

// A valid source is copied member by member into the cell's instance, which
// must be valid too (else 0). An invalid source (null, destroyed) empties
// the cell, giving back its count; answers 1.
bool bAssignInstance(uint8_t* pCell, CInstance* pSource, CExecContext* pContext, CXError* pError) noexcept;
