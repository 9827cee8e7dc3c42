#pragma once
#include <cstddef>
#include <cstdint>

// Per-thread caches of small fixed-size objects. Each thread has one pool set
// made on its first use; a pool keeps at most kPoolLimit freed blocks, linked
// through their first word. Taking from an empty pool and giving back to a
// full one fall back to malloc and free, so blocks may move between threads.
// Every live set is also kept in one process-wide list under its own lock.
constexpr uint32_t kPoolCount = 35;
constexpr uint32_t kPoolLimit = 10;

struct SPool {
  void* pHead;      // first free block; its first word links to the next
  uint32_t nCount;  // number of free blocks
  uint32_t nLimit;  // most free blocks kept
};

struct SThreadPools {
  SPool pools[kPoolCount];
};
static_assert(sizeof(void*) != 4 || sizeof(SThreadPools) == 420);

// The pooled kinds of objects, one pool each.
enum EPoolKind : uint32_t {
  kPoolSimpleVariable = 0,
  kPoolFullVariable = 1,
  kPoolReadOnlyVariable = 2,
  kPoolComponentVariable = 3,
  kPoolPropertyNode = 4,
};

// The current thread's pool set, made on first use; null once the thread's
// pools were freed at its end (callers then use the heap).
SThreadPools* pGetThreadPools() noexcept;
// Frees every cached block of the current thread and takes its set out of the
// process-wide list; nothing for a thread that has no pools. Runs by itself
// when a thread ends, also for threads the virtual machine did not create.
void FreeThreadPools() noexcept;

// The first pool set ever made (the user-interface thread's) while it lives.
SThreadPools* pMainThreadPools() noexcept;
// How many threads hold a pool set now.
uint32_t nThreadPoolSets() noexcept;

// A block of nBytes from the current thread's pool of that kind, or from
// malloc; null when no memory is left. Every block of one kind has one size.
void* pPoolTake(uint32_t nPool, size_t nBytes) noexcept;
// Gives a block taken with pPoolTake back (null is ignored).
void PoolGive(uint32_t nPool, void* pBlock) noexcept;
