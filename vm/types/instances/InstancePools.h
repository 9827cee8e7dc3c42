#pragma once
// The per-thread free lists of instance blocks. Blocks without member data
// beyond the reserved bytes (instances whose members an implementation
// holds) have a list of their own, and so has the record-item class; the
// blocks of instances with little member data are rounded up to one of a
// few sizes, each with its list, so every block of a list has one size.
// Larger blocks come from the heap.
#include <cstddef>
#include <cstdint>

class CClassDescription;

// Where an instance block comes from: the pool (-1: the heap) and the
// block's size, at least the bytes asked for.
struct SInstanceBlock {
  int32_t nPool = -1;
  size_t nBytes = 0;
};

// The block of nBytes an instance of the class takes.
SInstanceBlock InstanceBlockFor(const CClassDescription* pDescription, size_t nBytes) noexcept;
// A zeroed block of the size and pool given; null when no memory is left.
void* pTakeInstanceBlock(const SInstanceBlock& block) noexcept;
// Gives a block back to its pool (nPool -1: freed).
void GiveInstanceBlock(int32_t nPool, void* pBlock) noexcept;
