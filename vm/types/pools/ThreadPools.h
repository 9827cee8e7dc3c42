#pragma once
#include <cstddef>
#include <cstdint>
#include <iterator>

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

// Every pool number in use, one pool per kind of cached object; a number
// is given to one kind only.
enum EPoolKind : uint32_t {
  kPoolSimpleVariable = 0,            // variables with plain storage
  kPoolFullVariable = 1,              // variables with every operation
  kPoolReadOnlyVariable = 2,          // read-only variables
  kPoolComponentVariable = 3,         // variables of component elements
  kPoolPropertyNode = 4,              // property-of-variable nodes
  kPooledOwnCodeVariable = 5,         // variables owned by running code
  kPooledInstance = 6,                // class instance blocks without member data
  kPooledRecordItemInstance = 7,      // record-item instance blocks
  kPooledListEnumerator = 8,          // enumerators of list objects
  kPooledChainEnumerator = 9,         // enumerators of queues and stacks
  kPooledInstanceMemberRef = 10,      // member references by index
  kPooledSubstringNode = 11,          // substring access nodes
  kPooledBitRangeNode = 12,           // bit-range access nodes
  kPooledObjectNode = 13,             // access nodes of objects with their own properties
  kPooledControlNode = 14,            // access nodes of controls
  kPooledWindowNode = 15,             // access nodes of windows
  kPooledMemberAccessNode = 16,       // member access nodes of the project
  kPooledItemNode = 17,               // access nodes of database elements
  kPooledFileItemNode = 18,           // access nodes of database files
  kPooledSeriesNode = 19,             // access nodes of chart series
  kPooledCodeInstance = 20,           // code instances, one per call
  kPooledFrameStorage = 21,           // the smallest storage blocks of frame variables
  kPooledValueNode = 22,              // counted nodes of a value's text and words
  kPooledCombinationNode = 23,        // member access nodes of combinations
  kPooledScopeRootNode = 24,          // root nodes of managed member paths
  kPooledSmallInstance = 25,          // class instance blocks with a little member data
  kPooledAssociativeCursor = 27,      // cursors over associative arrays
  kPooledAssociativeElementRef = 28,  // element references of associative arrays
  kPooledPendingMemberNode = 30,      // pending managed member nodes
  kPooledValuePropertyNode = 33,      // property-of-value nodes
};

namespace pooldetail {
constexpr uint32_t kKinds[] = {
    kPoolSimpleVariable,        kPoolFullVariable,       kPoolReadOnlyVariable,      kPoolComponentVariable,
    kPoolPropertyNode,          kPooledOwnCodeVariable,  kPooledListEnumerator,      kPooledChainEnumerator,
    kPooledSubstringNode,       kPooledBitRangeNode,     kPooledMemberAccessNode,    kPooledCodeInstance,
    kPooledFrameStorage,
    kPooledScopeRootNode,       kPooledAssociativeCursor, kPooledAssociativeElementRef, kPooledPendingMemberNode,
    kPooledValuePropertyNode,   kPooledInstance,         kPooledRecordItemInstance,  kPooledInstanceMemberRef,
    kPooledSmallInstance,
    kPooledObjectNode,          kPooledControlNode,      kPooledWindowNode,          kPooledItemNode,
    kPooledFileItemNode,        kPooledSeriesNode,       kPooledValueNode,           kPooledCombinationNode,
};
constexpr bool bKindsDistinct() {
  for (uint32_t i = 0; i < std::size(kKinds); ++i) {
    if (kKinds[i] >= kPoolCount) return false;
    for (uint32_t j = i + 1; j < std::size(kKinds); ++j)
      if (kKinds[i] == kKinds[j]) return false;
  }
  return true;
}
}  // namespace pooldetail
static_assert(pooldetail::bKindsDistinct(), "two pooled kinds share a pool, or a pool number is out of range");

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
