#pragma once
// The per-thread free lists of instance blocks: blocks without member data
// beyond the reserved bytes (instances whose members an implementation
// holds), the record-item class's, and blocks with a little member data,
// each taken at that list's one size, so that every block of a list has
// one size.
#include <cstddef>
#include <cstdint>

class CClassDescription;

// The pool an instance block of the class with nBytes comes from, or -1
// when such blocks are not pooled.
int32_t nInstancePool(const CClassDescription* pDescription, size_t nBytes) noexcept;
// The instance flag that records the pool a block came from (0 for none),
// and the pool that an instance's flags record (-1 for none).
uint32_t nInstancePoolFlag(int32_t nPool) noexcept;
int32_t nInstancePoolOfFlags(uint32_t nFlags) noexcept;
// A zeroed block of nBytes, from the pool when nPool is not -1; null when
// no memory is left.
void* pTakeInstanceBlock(int32_t nPool, size_t nBytes) noexcept;
// Gives a block back to its pool (nPool -1: freed).
void GiveInstanceBlock(int32_t nPool, void* pBlock) noexcept;
