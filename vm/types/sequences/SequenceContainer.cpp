// Stack and queue: chain nodes, push, pop with waiting, properties, clear,
// copy, visit and walk; the life cycle shared with the list.
#include "vm/types/sequences/SequenceContainer.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "vm/types/sequences/EntryIntegers.h"
#include "vm/types/sequences/ListContainer.h"
#include "vm/types/sequences/ThreadCheckerHints.h"
#include "vm/types/sequences/SequenceSignal.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

CSequenceContainer* CSequenceContainer::pCreate(int32_t nKind, const CValueType& elementType) noexcept {
  if (nKind == kSequenceList) return new (std::nothrow) CListContainer(elementType);
  if (nKind != kSequenceStack && nKind != kSequenceQueue) return nullptr;
  return new (std::nothrow) CSequenceContainer(nKind, elementType);
}

// A 32-bit integer moves between an entry and storage of its own type as
// its four bytes, so that common case skips the temporary variable.
static bool bPlainInt32(const CValueType& type) noexcept { return type.nCode() == 8 && type.nParameters() == 0; }

// Nodes of an integer chain, carved in order from chunks of this many.
constexpr uint32_t kChunkNodes = 256;
constexpr size_t kArenaNodeBytes =
    (sizeof(SChainNode) + sizeof(int32_t) + alignof(SChainNode) - 1) / alignof(SChainNode) * alignof(SChainNode);

struct CSequenceContainer::SNodeChunk {
  SNodeChunk* pNext;
  alignas(SChainNode) uint8_t abNodes[kChunkNodes * kArenaNodeBytes];
};

CSequenceContainer::CSequenceContainer(int32_t nKind, const CValueType& elementType) noexcept
    : m_nKind(nKind),
      m_nElementSize(elementType.nStorageSize()),
      m_bArena(nKind != kSequenceList && bPlainInt32(elementType)) {
  m_elementType.Assign(elementType);
}

// The nodes go with the container, whichever release destroyed it.
CSequenceContainer::~CSequenceContainer() {
  ReleaseChainNodes(m_pHead);
  while (m_pChunks) {
    SNodeChunk* pNext = m_pChunks->pNext;
    std::free(m_pChunks);
    m_pChunks = pNext;
  }
  delete m_pSignal;
  m_elementType.Release();
  m_valueType.Release();
}

void CSequenceContainer::Release(CExecContext*, CXError*) noexcept { Release(); }

uint32_t CSequenceContainer::nCount() noexcept {
  Lock();
  uint32_t n = m_nCount;
  Unlock();
  return n;
}

void* CSequenceContainer::pNewNodeBlock(size_t nHeader) noexcept {
  void* pBlock = std::calloc(1, nHeader + m_nElementSize);
  if (pBlock && !InitStorageForType(static_cast<uint8_t*>(pBlock) + nHeader, m_elementType)) {
    std::free(pBlock);
    return nullptr;
  }
  return pBlock;
}

void CSequenceContainer::FreeElement(void* pStorage) noexcept { FreeStorageForType(m_elementType, pStorage); }

bool CSequenceContainer::bReadElement(void* pStorage, CStackEntry* pOut, CExecContext* pContext,
                                      CXError* pError) noexcept {
  if (bPlainInt32(m_elementType)) {
    int32_t n;
    std::memcpy(&n, pStorage, sizeof n);
    pOut->SetInt32(n);
    return true;
  }
  return bReadFromStorage(pOut, pStorage, m_elementType, nullptr, pContext, pError);
}

bool CSequenceContainer::bWriteElement(void* pStorage, const CStackEntry& value, CExecContext* pContext,
                                       CXError* pError) noexcept {
  if (bPlainInt32(m_elementType) && bPlainInt32(value.m_type)) {
    std::memcpy(pStorage, value.pValue(), sizeof(int32_t));
    return true;
  }
  return bAssignToStorage(value, pStorage, m_elementType, nullptr, pContext, pError);
}

// A popped integer given to a plain integer variable is its four bytes,
// which is all a simple variable's assignment does for that pair.
static bool bSetDestination(CVariable* pDestination, const CStackEntry& value, CExecContext* pContext,
                            CXError* pError) noexcept {
  const int32_t nKind = pDestination->nKind();
  if ((nKind == kVarKindSimple || nKind == kVarKindEmbeddedSimple) && pDestination->m_nProperty == -1 &&
      pDestination->m_pStorage && bPlainInt32(pDestination->m_type) && bPlainInt32(value.m_type)) {
    std::memcpy(pDestination->m_pStorage, value.pValue(), sizeof(int32_t));
    return true;
  }
  return pDestination->bSetPropriete(value, pContext, pError, 0);
}

bool CSequenceContainer::bCopyElement(void* pTarget, void* pSource, CExecContext* pContext, CXError* pError) noexcept {
  CStackEntry entry;
  entry.SetEmpty();
  bool bOk = bReadElement(pSource, &entry, pContext, pError) && bWriteElement(pTarget, entry, pContext, pError);
  entry.Clear(pContext);
  return bOk;
}

SChainNode* CSequenceContainer::pArenaNodeLocked() noexcept {
  SChainNode* pNode = m_pSpareNodes;
  if (pNode) {
    m_pSpareNodes = pNode->pNext;
    if (!m_pSpareNodes) m_pSpareTail = nullptr;
  } else {
    if (!m_pChunks || m_nChunkUsed == kChunkNodes) {
      auto* pChunk = static_cast<SNodeChunk*>(std::malloc(sizeof(SNodeChunk)));
      if (!pChunk) return nullptr;
      pChunk->pNext = m_pChunks;
      m_pChunks = pChunk;
      m_nChunkUsed = 0;
    }
    pNode = reinterpret_cast<SChainNode*>(m_pChunks->abNodes + kArenaNodeBytes * m_nChunkUsed++);
    new (&pNode->nRefs) std::atomic<int32_t>(0);
  }
  pNode->nRefs.store(1, std::memory_order_relaxed);
  pNode->pNext = nullptr;
  return pNode;
}

// Spare nodes are reused in the order they came back, so a queue's nodes
// cycle through the chunk like a ring: a push writes lines the readers left
// long ago instead of the node a reader just gave back.
void CSequenceContainer::PutSpareLocked(SChainNode* pNode) noexcept {
  pNode->pNext = nullptr;
  (m_pSpareTail ? m_pSpareTail->pNext : m_pSpareNodes) = pNode;
  m_pSpareTail = pNode;
}

SChainNode* CSequenceContainer::pNewChainNode(const CStackEntry* pValue, CExecContext* pContext,
                                              CXError* pError) noexcept {
  if (m_bArena) {
    int32_t n = 0;
    if (pValue && !bWriteElement(&n, *pValue, pContext, pError)) return nullptr;
    SChainNode* pNode = pArenaNodeLocked();
    if (pNode) std::memcpy(pNode->pStorage(), &n, sizeof n);
    return pNode;
  }
  auto* pNode = static_cast<SChainNode*>(pNewNodeBlock(sizeof(SChainNode)));
  if (!pNode) return nullptr;
  new (&pNode->nRefs) std::atomic<int32_t>(1);
  if (pValue && !bWriteElement(pNode->pStorage(), *pValue, pContext, pError)) {
    ReleaseChainNodes(pNode);
    return nullptr;
  }
  return pNode;
}

void CSequenceContainer::ReleaseChainNodes(SChainNode* pNode) noexcept {
  while (pNode) {
    KP_HAPPENS_BEFORE(&pNode->nRefs);
    if (pNode->nRefs.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    KP_HAPPENS_AFTER(&pNode->nRefs);
    SChainNode* pNext = pNode->pNext;
    if (m_bArena) {
      PutSpareLocked(pNode);
    } else {
      FreeElement(pNode->pStorage());
      std::free(pNode);
    }
    pNode = pNext;
  }
}

// Under the lock: the node becomes the top of a stack or the tail of a queue.
void CSequenceContainer::LinkChainNode(SChainNode* pNode) noexcept {
  if (m_nKind == kSequenceStack) {
    pNode->pNext = m_pHead;
    m_pHead = pNode;
  } else {
    (m_pHead ? m_pTail->pNext : m_pHead) = pNode;
    m_pTail = pNode;
  }
  ++m_nCount;
}

// Under the lock: takes the head out; the caller owns the node's reference.
// The node's reference on its successor, the new head, passes to the
// container; a caller that keeps the node gives the head one of its own.
SChainNode* CSequenceContainer::pUnlinkHead() noexcept {
  SChainNode* pNode = m_pHead;
  if (m_nKind == kSequenceQueue && pNode == m_pTail) {
    m_pHead = m_pTail = nullptr;
  } else {
    m_pHead = pNode->pNext;
  }
  --m_nCount;
  return pNode;
}

CSignal* CSequenceContainer::pSignalToWakeLocked() noexcept {
  if (m_nSleepingReaders <= m_nWakesPending) return nullptr;
  ++m_nWakesPending;
  return m_pSignal;
}

uint32_t CSequenceContainer::nPush(const CStackEntry& value, CExecContext* pContext, CXError* pError) noexcept {
  if (m_nKind == kSequenceList) return kSequenceNotSupported;
  // Other elements are assigned before locking, as that may run any code;
  // an integer node is taken and filled under the lock. The end flag is
  // tested again under the lock.
  SChainNode* pNode = nullptr;
  if (!m_bArena && !m_bEnded.load(std::memory_order_acquire)) {
    pNode = pNewChainNode(&value, pContext, pError);
    if (!pNode) return kSequenceFailed;
  }
  Lock();
  const bool bEnded = m_bEnded.load(std::memory_order_relaxed);
  if (m_bArena && !bEnded) pNode = pNewChainNode(&value, pContext, pError);
  if (bEnded || !pNode) {
    ReleaseChainNodes(pNode);
    Unlock();
    if (bEnded) SetVmError(pError, kErrSequenceEnded);
    return kSequenceFailed;
  }
  LinkChainNode(pNode);
  // Woken under the lock, so no wake is lost: a reader counted as sleeping
  // is inside the signal's wait.
  if (CSignal* pWake = pSignalToWakeLocked()) pWake->WakeOne();
  Unlock();
  return kSequenceOk;
}

// Under the lock: a popped node held by no one else goes straight back to
// the spare nodes, its reference on the new head passing to the container;
// one that a walk still holds keeps that reference and is released later.
void CSequenceContainer::ReleasePoppedLocked(SChainNode* pNode) noexcept {
  if (pNode->nRefs.load(std::memory_order_relaxed) == 1) {
    PutSpareLocked(pNode);
    return;
  }
  if (m_pHead) m_pHead->nRefs.fetch_add(1, std::memory_order_relaxed);
  ReleaseChainNodes(pNode);
}

// Under the lock: a sleeping reader woke (by a wake sent to it or not).
void CSequenceContainer::WokenLocked() noexcept {
  --m_nSleepingReaders;
  if (m_nWakesPending > 0) --m_nWakesPending;
}

// Under the lock, with an empty open container: makes the signal on the
// first wait and waits on it (the lock released meanwhile) for an element
// or the end flag.
void CSequenceContainer::WaitLocked(uint32_t nTimeoutMs) noexcept {
  if (!m_pSignal) m_pSignal = new (std::nothrow) CSignal;
  if (!m_pSignal) return;
  m_nWaitingReaders.fetch_add(1, std::memory_order_relaxed);
  // Checked under the lock before each sleep and after each wake, so the
  // sleeper counts stay exact also across spurious wakes and the time-out.
  bool bAsleep = false;
  auto bReady = [this, &bAsleep] {
    if (bAsleep) WokenLocked();
    bAsleep = m_pHead == nullptr && !m_bEnded.load(std::memory_order_relaxed);
    if (bAsleep) ++m_nSleepingReaders;
    return !bAsleep;
  };
  m_pSignal->bWait(m_lock, nTimeoutMs, bReady);
  if (bAsleep) WokenLocked();  // timed out, not asleep any more
  m_nWaitingReaders.fetch_sub(1, std::memory_order_relaxed);
}

uint32_t CSequenceContainer::nPop(CVariable* pDestination, int32_t* pnGot, uint32_t nOptions, uint32_t nTimeoutMs,
                                  CExecContext* pContext, CXError* pError) noexcept {
  if (m_nKind == kSequenceList) return kSequenceNotSupported;
  *pnGot = 0;
  CStackEntry entry;
  entry.SetEmpty();
  Lock();
  if (!m_pHead && (nOptions & kPopWait) && !m_bEnded.load(std::memory_order_relaxed)) WaitLocked(nTimeoutMs);
  SChainNode* pNode = m_pHead ? pUnlinkHead() : nullptr;
  if (pNode && m_bArena) {
    // Integer nodes are read and given back under the lock.
    bReadElement(pNode->pStorage(), &entry, pContext, pError);
    ReleasePoppedLocked(pNode);
    Unlock();
    *pnGot = 1;
    return !pDestination || bSetDestination(pDestination, entry, pContext, pError) ? kSequenceOk : kSequenceFailed;
  }
  // The popped node keeps its reference on its successor.
  if (pNode && m_pHead) m_pHead->nRefs.fetch_add(1, std::memory_order_relaxed);
  Unlock();
  if (!pNode) return kSequenceOk;
  *pnGot = 1;
  // The popped node is ours alone: its value is read and released unlocked.
  bool bOk = !pDestination || (bReadElement(pNode->pStorage(), &entry, pContext, pError) &&
                               bSetDestination(pDestination, entry, pContext, pError));
  entry.Clear(pContext);
  ReleaseChainNodes(pNode);
  return bOk ? kSequenceOk : kSequenceFailed;
}

bool CSequenceContainer::bSetProperty(int32_t nProperty, const CStackEntry& value, CExecContext* pContext,
                                      CXError* pError) noexcept {
  if (nProperty != kPropEnded || m_nKind == kSequenceList) return false;
  int32_t bEnded = 0;
  if (value.nKind() == 1) {
    bEnded = value.Get<int32_t>() != 0;
  } else if (!bEntryToInt32(value, &bEnded, pContext, pError)) {
    return false;
  }
  Lock();
  m_bEnded.store(bEnded != 0, std::memory_order_release);
  // Every waiting reader wakes, finds the container empty and stops.
  if (bEnded && m_pSignal) {
    m_nWakesPending = m_nSleepingReaders;
    m_pSignal->WakeAll();
  }
  Unlock();
  return true;
}

bool CSequenceContainer::bGetProperty(int32_t nProperty, CStackEntry* pOut, CExecContext*, CXError*) noexcept {
  if (m_nKind == kSequenceList) return false;
  if (nProperty == kPropWaitingReaders) {
    pOut->SetInt32(m_nWaitingReaders.load(std::memory_order_relaxed));
    return true;
  }
  if (nProperty == kPropEnded) {
    pOut->SetBoolean(m_bEnded.load(std::memory_order_acquire));
    return true;
  }
  return false;
}

bool CSequenceContainer::bClear(CXError*) noexcept {
  ReleaseChainNodes(m_pHead);
  m_pHead = m_pTail = nullptr;
  m_nCount = 0;
  return true;
}

bool CSequenceContainer::bClearLocked(CXError* pError) noexcept {
  Lock();
  bool bOk = bClear(pError);
  Unlock();
  return bOk;
}


bool CSequenceContainer::bCopyFrom(CSequenceContainer& source, CExecContext* pContext, CXError* pError) noexcept {
  if (source.m_nKind != m_nKind) return false;
  CSequencePairLock lock(*this, source);
  return bAppendCopyLocked(source, pContext, pError);
}

bool CSequenceContainer::bAddLocked(const CStackEntry& value, CExecContext* pContext, CXError* pError) noexcept {
  if (m_bEnded.load(std::memory_order_relaxed)) {
    SetVmError(pError, kErrSequenceEnded);
    return false;
  }
  SChainNode* pNode = pNewChainNode(&value, pContext, pError);
  if (!pNode) return false;
  LinkChainNode(pNode);
  if (CSignal* pWake = pSignalToWakeLocked()) pWake->WakeOne();
  return true;
}

bool CSequenceContainer::bAppendCopyLocked(CSequenceContainer& source, CExecContext* pContext,
                                           CXError* pError) noexcept {
  if (m_bEnded.load(std::memory_order_relaxed)) {
    SetVmError(pError, kErrSequenceEnded);
    return false;
  }
  void* pCursor = nullptr;
  // Bounded by the count, as a copy into itself grows the chain it reads.
  SChainNode* pFrom = source.m_pHead;
  for (uint32_t nLeft = source.m_nCount; nLeft > 0; --nLeft, pFrom = pFrom->pNext) {
    void* pStorage = pAppendEmptyLocked(&pCursor);
    if (!pStorage || !bCopyElement(pStorage, pFrom->pStorage(), pContext, pError)) return false;
  }
  return true;
}

void* CSequenceContainer::pAppendEmptyLocked(void** ppCursor) noexcept {
  auto* pLast = static_cast<SChainNode*>(*ppCursor);
  if (!pLast) {
    pLast = m_pHead;
    while (pLast && pLast->pNext) pLast = pLast->pNext;
  }
  SChainNode* pNode = pNewChainNode(nullptr, nullptr, nullptr);
  if (!pNode) return nullptr;
  (pLast ? pLast->pNext : m_pHead) = pNode;
  if (m_nKind == kSequenceQueue) m_pTail = pNode;
  ++m_nCount;
  if (CSignal* pWake = pSignalToWakeLocked()) pWake->WakeOne();
  *ppCursor = pNode;
  return pNode->pStorage();
}

bool CSequenceContainer::bFillFromSource(ISequenceSource& source) noexcept {
  Lock();
  void* pCursor = nullptr;
  bool bOk = true;
  for (; bOk && source.bHasItem(); source.Next()) {
    void* pStorage = pAppendEmptyLocked(&pCursor);
    bOk = pStorage && source.bWriteItem(pStorage, m_elementType);
  }
  Unlock();
  return bOk;
}

CSequenceContainer* CSequenceContainer::pClone(CExecContext* pContext, CXError* pError) noexcept {
  CSequenceContainer* pCopy = pCreate(m_nKind, m_elementType);
  if (pCopy) pCopy->m_valueType.Assign(m_valueType);
  if (pCopy && !pCopy->bCopyFrom(*this, pContext, pError)) {
    pCopy->Release(pContext, pError);
    return nullptr;
  }
  return pCopy;
}

bool CSequenceContainer::bVisit(VisitFn pfnVisit, void* pUser) noexcept {
  Lock();
  bool bOk = true;
  for (SChainNode* pNode = m_pHead; pNode && bOk; pNode = pNode->pNext)
    bOk = pfnVisit(pUser, pNode->pStorage(), m_elementType);
  Unlock();
  return bOk;
}

int CSequenceContainer::nWalkNext(SWalkCursor* pCursor, CStackEntry* pOut, CExecContext* pContext,
                                  CXError* pError) noexcept {
  auto* pCurrent = static_cast<SChainNode*>(pCursor->pNode);
  Lock();
  SChainNode* pNext = pCurrent ? pCurrent->pNext : m_pHead;
  if (pNext) pNext->nRefs.fetch_add(1, std::memory_order_relaxed);
  ReleaseChainNodes(pCurrent);
  Unlock();
  pCursor->pNode = pNext;
  if (!pNext) return 1;
  return bReadElement(pNext->pStorage(), pOut, pContext, pError) ? 0 : 2;
}

void CSequenceContainer::EndWalk(SWalkCursor* pCursor) noexcept {
  Lock();
  ReleaseChainNodes(static_cast<SChainNode*>(pCursor->pNode));
  Unlock();
  pCursor->pNode = nullptr;
}
