// Enumerators of the loop over a container, and the running loop of each
// execution context.
#include "vm/types/sequences/SequenceEnumerators.h"

#include <mutex>
#include <new>
#include <unordered_map>

#include "vm/types/pools/ThreadPools.h"
#include "vm/types/variablemodel/Variable.h"

CSequenceEnumerator::CSequenceEnumerator(CSequenceContainer* pContainer, uint32_t nOptions,
                                         uint32_t nLoopWord) noexcept
    : m_pContainer(pContainer), m_nOptions(nOptions), m_nLoopWord(nLoopWord) {
  // Keeps the container alive for the whole loop, even if the loop body drops the last value
  // referring to it.
  m_pContainer->AddRef();
}

CSequenceEnumerator::~CSequenceEnumerator() {
  if (m_pLoopVariable) m_pLoopVariable->Release();
  m_pContainer->Release(nullptr, nullptr);
}

bool CSequenceEnumerator::bWalks(const CSequenceContainer*) const noexcept { return false; }

// Makes the variable on first use and afterwards only moves its storage pointer. If allocation
// fails the walk still advances, and the next step tries again.
void CSequenceEnumerator::FollowCurrent() noexcept {
  if (!m_pLoopVariable) {
    m_pLoopVariable = pAllocVariable(m_pContainer->ElementType(), nullptr, nullptr, 0);
    if (!m_pLoopVariable) return;
    // The element's storage belongs to its node.
    m_pLoopVariable->m_nFlags |= kVarStorageReady | kVarNotOwned;
  }
  m_pLoopVariable->m_pStorage = pCurrentStorage();
}

// Answers false with *pOut and *pError untouched when the enumerator stands on no element.
bool CSequenceEnumerator::bGetCurrent(CStackEntry* pOut, CExecContext* pContext, CXError* pError) noexcept {
  void* pStorage = pCurrentStorage();
  return pStorage && m_pContainer->bReadElement(pStorage, pOut, pContext, pError);
}

bool CSequenceEnumerator::bSetCurrent(const CStackEntry& value, CExecContext* pContext, CXError* pError) noexcept {
  void* pStorage = pCurrentStorage();
  return pStorage && m_pContainer->bWriteElement(pStorage, value, pContext, pError);
}

// Chain enumerator. The nodes' links and counts change under the
// container's lock, their values are read outside it, protected by the
// reference held on the node.

int CChainEnumerator::nStart() noexcept {
  // Drops the node of an earlier walk. This has to come before Lock, because Stop takes the same
  // non-recursive lock.
  Stop();
  m_pContainer->Lock();
  m_pCurrent = m_pContainer->pHeadChain();
  // Counted before unlocking, or a pop on another thread could free the node first.
  if (m_pCurrent) m_pCurrent->nRefs.fetch_add(1, std::memory_order_relaxed);
  // A queue walk ends at the tail seen here: with A, B, C queued at the start, a D pushed by the
  // loop body is not visited. The mark needs no reference, as the links from the current node keep
  // it alive.
  m_pEnd = m_pContainer->nKind() == kSequenceQueue ? m_pContainer->pTailChain() : nullptr;
  m_pContainer->Unlock();
  FollowCurrent();
  return m_pCurrent ? 0 : 1;
}

int CChainEnumerator::nNext() noexcept {
  SChainNode* pNext = nullptr;
  m_pContainer->Lock();
  if (m_pCurrent && m_pCurrent != m_pEnd) {
    pNext = m_pCurrent->pNext;
    // The successor is counted before the current node is released. If both were popped and each
    // has count 1, the successor goes to 2, the current node drops to 0 and passes on its release,
    // and the successor survives with 1.
    if (pNext) pNext->nRefs.fetch_add(1, std::memory_order_relaxed);
  }
  m_pContainer->ReleaseChainNodes(m_pCurrent);
  m_pContainer->Unlock();
  m_pCurrent = pNext;
  FollowCurrent();
  return m_pCurrent ? 0 : 1;
}

void CChainEnumerator::Stop() noexcept {
  m_pContainer->Lock();
  m_pContainer->ReleaseChainNodes(m_pCurrent);
  m_pContainer->Unlock();
  m_pCurrent = nullptr;
}

// Stop must run before the destructor, which gives up the reference on the container whose lock
// Stop needs.
void CChainEnumerator::Destroy() noexcept {
  Stop();
  this->~CChainEnumerator();
  PoolGive(kPooledChainEnumerator, this);
}

// List enumerator: everything under the list's lock, as removals fix up the
// links of the node an enumerator stands on.

int CListEnumerator::nStart() noexcept {
  CListContainer* pL = pList();
  pL->Lock();
  pL->ReleaseListNode(m_pCurrent);
  pL->LinkEnumerator(this);
  // Option bit 0 picks the direction: a list 1, 2, 3 is walked 1, 2, 3 with the bit set and 3, 2,
  // 1 without it.
  m_pCurrent = (m_nOptions & 0x1) ? pL->pHead() : pL->pTail();
  if (m_pCurrent) ++m_pCurrent->nRefs;
  // Runs with the lock held, so nothing it calls may lock the container.
  FollowCurrent();
  pL->Unlock();
  return m_pCurrent ? 0 : 1;
}

int CListEnumerator::nNext() noexcept {
  CListContainer* pL = pList();
  pL->Lock();
  SListNode* pNext = nullptr;
  // The link is read only when stepping and there is no end mark, so a forward walk also reaches
  // elements the loop body appends.
  if (m_pCurrent) pNext = (m_nOptions & 0x1) ? m_pCurrent->pNext : m_pCurrent->pPrev;
  if (pNext) ++pNext->nRefs;
  pL->ReleaseListNode(m_pCurrent);
  m_pCurrent = pNext;
  FollowCurrent();
  pL->Unlock();
  return m_pCurrent ? 0 : 1;
}

void CListEnumerator::Stop() noexcept {
  CListContainer* pL = pList();
  pL->Lock();
  pL->UnlinkEnumerator(this);
  pL->ReleaseListNode(m_pCurrent);
  m_pCurrent = nullptr;
  pL->Unlock();
}

// Stop also unlinks the enumerator from the list, which must happen before its block returns to
// the pool.
void CListEnumerator::Destroy() noexcept {
  Stop();
  this->~CListEnumerator();
  PoolGive(kPooledListEnumerator, this);
}

CChainEnumerator* pNewChainEnumerator(CSequenceContainer* pContainer, uint32_t nOptions, uint32_t nLoopWord) noexcept {
  void* pBlock = pPoolTake(kPooledChainEnumerator, sizeof(CChainEnumerator));
  return pBlock ? new (pBlock) CChainEnumerator(pContainer, nOptions, nLoopWord) : nullptr;
}

CListEnumerator* pNewListEnumerator(CListContainer* pList, uint32_t nOptions, uint32_t nLoopWord) noexcept {
  void* pBlock = pPoolTake(kPooledListEnumerator, sizeof(CListEnumerator));
  if (!pBlock) return nullptr;
  pList->Lock();
  // Constructing under the lock is fine because the constructor only counts a reference, which
  // takes no lock.
  auto* pEnumerator = new (pBlock) CListEnumerator(pList, nOptions, nLoopWord);
  pList->LinkEnumerator(pEnumerator);
  pList->Unlock();
  return pEnumerator;
}

CSequenceEnumerator* CSequenceContainer::pNewEnumerator(uint32_t nOptions, uint32_t nLoopWord) noexcept {
  return pNewChainEnumerator(this, nOptions, nLoopWord);
}

CSequenceEnumerator* CListContainer::pNewEnumerator(uint32_t nOptions, uint32_t nLoopWord) noexcept {
  return pNewListEnumerator(this, nOptions, nLoopWord);
}

namespace {

std::mutex gRunningLoopsLock;
// Created on first use and never deleted, so it outlives other static objects. Callers hold
// gRunningLoopsLock.
std::unordered_map<CExecContext*, CSequenceEnumerator*>& RunningLoops() {
  static auto* pLoops = new std::unordered_map<CExecContext*, CSequenceEnumerator*>;
  return *pLoops;
}

}  // namespace

// Keeps one entry per context, not a stack: after A and then B, passing null leaves no loop rather
// than A, so ending an inner loop means setting the outer one again.
void SetRunningLoop(CExecContext* pContext, CSequenceEnumerator* pEnumerator) noexcept {
  std::lock_guard<std::mutex> lock(gRunningLoopsLock);
  if (pEnumerator) {
    RunningLoops()[pContext] = pEnumerator;
  } else {
    RunningLoops().erase(pContext);
  }
}

// The map holds no ownership, so an entry has to be replaced or erased before its enumerator is
// destroyed.
CSequenceEnumerator* pRunningLoop(CExecContext* pContext) noexcept {
  std::lock_guard<std::mutex> lock(gRunningLoopsLock);
  auto it = RunningLoops().find(pContext);
  return it == RunningLoops().end() ? nullptr : it->second;
}
