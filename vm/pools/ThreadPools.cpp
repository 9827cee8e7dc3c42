/*
 * Caches freed blocks per thread in singly linked lists, so taking and giving back touch only
 * thread-local state and need no lock. pPoolTake pops the head of a list and PoolGive pushes onto
 * it. Both turn to the heap when the pool number is out of range or the thread has no set.
 */
#include "vm/pools/ThreadPools.h"

#include <cstdlib>
#include <cstring>

namespace {

thread_local SThreadPools* t_pPools = nullptr;
thread_local bool t_bEnded = false;

// Frees the thread's pools when the thread ends, also for threads the
// virtual machine did not create.
struct SPoolsReaper {
  ~SPoolsReaper() {
    FreeThreadPools();
    // Keeps a call made later in the thread's end from building a new set that would never be
    // freed.
    t_bEnded = true;
  }
};
thread_local SPoolsReaper t_reaper;

SPool* pPoolOf(uint32_t nPool) noexcept {
  if (nPool >= kPoolCount) return nullptr;
  SThreadPools* pSet = pGetThreadPools();
  return pSet ? &pSet->pools[nPool] : nullptr;
}

}  // namespace

SThreadPools* pGetThreadPools() noexcept {
  if (t_pPools || t_bEnded) return t_pPools;
  // Zeroed memory already gives empty lists and zero counts, so only the limits remain to be set.
  auto* pSet = static_cast<SThreadPools*>(std::calloc(1, sizeof(SThreadPools)));
  if (!pSet) return nullptr;
  for (SPool& pool : pSet->pools) pool.nLimit = kPoolLimit;
  t_pPools = pSet;
  (void)&t_reaper;  // makes sure the reaper is constructed for this thread
  return pSet;
}

void FreeThreadPools() noexcept {
  SThreadPools* pSet = t_pPools;
  if (!pSet) return;
  t_pPools = nullptr;
  for (SPool& pool : pSet->pools) {
    while (pool.pHead) {
      void* pNext;
      std::memcpy(&pNext, pool.pHead, sizeof pNext);
      std::free(pool.pHead);
      pool.pHead = pNext;
    }
  }
  std::free(pSet);
}

void* pPoolTake(uint32_t nPool, size_t nBytes) noexcept {
  SPool* pPool = pPoolOf(nPool);
  if (pPool && pPool->pHead) {
    // nBytes is not compared with the cached block, which is why one pool must hold one size.
    void* pBlock = pPool->pHead;
    std::memcpy(&pPool->pHead, pBlock, sizeof pPool->pHead);
    --pPool->nCount;
    return pBlock;
  }
  // PoolGive writes a link into the first word, so even a 1-byte request gets room for a pointer.
  return std::malloc(nBytes < sizeof(void*) ? sizeof(void*) : nBytes);
}

void PoolGive(uint32_t nPool, void* pBlock) noexcept {
  if (!pBlock) return;
  SPool* pPool = pPoolOf(nPool);
  if (!pPool || pPool->nCount >= pPool->nLimit) {
    std::free(pBlock);
    return;
  }
  std::memcpy(pBlock, &pPool->pHead, sizeof pPool->pHead);
  pPool->pHead = pBlock;
  ++pPool->nCount;
}
