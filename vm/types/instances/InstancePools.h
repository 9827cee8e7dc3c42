#pragma once
// The per-thread free lists of instance blocks. Only blocks without member
// data beyond the reserved bytes (instances whose members an implementation
// holds) are kept, so every block of a list has one size; the record-item
// class has a list of its own.
#include <cstddef>
#include <cstdint>

class CClassDescription;

// The pool an instance block of the class with nBytes comes from, or -1
// when such blocks are not pooled.
int32_t nInstancePool(const CClassDescription* pDescription, size_t nBytes) noexcept;
// A zeroed block of nBytes, from the pool when nPool is not -1; null when
// no memory is left.
void* pTakeInstanceBlock(int32_t nPool, size_t nBytes) noexcept;
// Gives a block back to its pool (nPool -1: freed).
void GiveInstanceBlock(int32_t nPool, void* pBlock) noexcept;
