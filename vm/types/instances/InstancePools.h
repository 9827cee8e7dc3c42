#pragma once
// The per-thread free lists of instance blocks: blocks without member data
// beyond the reserved bytes (instances whose members an implementation
// holds), the record-item class's, and blocks with a little member data,
// each taken at that list's one size, so that every block of a list has
// one size.
#include <cstddef>
#include <cstdint>

class CClassDescription;

// A zeroed block of nBytes for an instance of the class, from the pool
// such blocks come from when there is one; *pnFlag is set to the instance
// flag that records that pool (0 for none). Null when no memory is left.
void* pTakeInstanceBlock(const CClassDescription* pDescription, size_t nBytes, uint32_t* pnFlag) noexcept;
// Gives a block back to the pool that the instance's flags record (freed
// when they record none).
void GiveInstanceBlock(uint32_t nFlags, void* pBlock) noexcept;
