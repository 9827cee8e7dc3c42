#include "vm/types/pools/ThreadPools.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

// A thread's pool set with its links in the process-wide list.
struct SPoolSetNode {
  SThreadPools set;  // first, so the set's address is the node's
  SPoolSetNode* pPrev;
  SPoolSetNode* pNext;
};

std::mutex g_listLock;
SPoolSetNode* g_pFirst = nullptr;
SPoolSetNode* g_pMain = nullptr;
bool g_bMainMade = false;
uint32_t g_nSets = 0;

thread_local SThreadPools* t_pPools = nullptr;
thread_local bool t_bEnded = false;

// Frees the thread's pools when the thread ends. Blocks given back after
// this go to the heap.
struct SPoolsReaper {
  bool bArmed = false;
  ~SPoolsReaper() {
    FreeThreadPools();
    t_bEnded = true;
  }
};
thread_local SPoolsReaper t_reaper;

void Link(SPoolSetNode* pNode) noexcept {
  std::lock_guard<std::mutex> guard(g_listLock);
  pNode->pNext = g_pFirst;
  if (g_pFirst) g_pFirst->pPrev = pNode;
  g_pFirst = pNode;
  ++g_nSets;
  if (!g_bMainMade) {
    g_bMainMade = true;
    g_pMain = pNode;
  }
}

void Unlink(SPoolSetNode* pNode) noexcept {
  std::lock_guard<std::mutex> guard(g_listLock);
  if (pNode->pPrev) pNode->pPrev->pNext = pNode->pNext;
  else g_pFirst = pNode->pNext;
  if (pNode->pNext) pNode->pNext->pPrev = pNode->pPrev;
  --g_nSets;
  if (g_pMain == pNode) g_pMain = nullptr;
}

SPool* pPoolOf(uint32_t nPool) noexcept {
  if (nPool >= kPoolCount) return nullptr;
  SThreadPools* pSet = pGetThreadPools();
  return pSet ? &pSet->pools[nPool] : nullptr;
}

}  // namespace

SThreadPools* pGetThreadPools() noexcept {
  if (t_pPools || t_bEnded) return t_pPools;
  auto* pNode = static_cast<SPoolSetNode*>(std::calloc(1, sizeof(SPoolSetNode)));
  if (!pNode) return nullptr;
  for (SPool& pool : pNode->set.pools) pool.nLimit = kPoolLimit;
  t_reaper.bArmed = true;  // registers the reaper for this thread's end
  Link(pNode);
  t_pPools = &pNode->set;
  return t_pPools;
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
    pool.nCount = 0;
  }
  auto* pNode = reinterpret_cast<SPoolSetNode*>(pSet);
  Unlink(pNode);
  std::free(pNode);
}

SThreadPools* pMainThreadPools() noexcept {
  std::lock_guard<std::mutex> guard(g_listLock);
  return g_pMain ? &g_pMain->set : nullptr;
}

uint32_t nThreadPoolSets() noexcept {
  std::lock_guard<std::mutex> guard(g_listLock);
  return g_nSets;
}

void* pPoolTake(uint32_t nPool, size_t nBytes) noexcept {
  SPool* pPool = pPoolOf(nPool);
  if (pPool && pPool->pHead) {
    void* pBlock = pPool->pHead;
    std::memcpy(&pPool->pHead, pBlock, sizeof pPool->pHead);
    --pPool->nCount;
    return pBlock;
  }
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
