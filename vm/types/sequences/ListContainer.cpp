// List operations: nodes, insertion and deletion by position code, splicing
// of copied lists, clearing, copying, visiting and walking.
#include "vm/types/sequences/ListContainer.h"

#include <cstdlib>

#include "vm/types/sequences/EntryIntegers.h"
#include "vm/types/sequences/SequenceEnumerators.h"
#include "vm/types/variablemodel/VariableErrors.h"

// Elements live in reference-counted nodes. An insertion builds its node or copied chain first,
// then locks, turns the position code into two neighbours and links between them; a removal
// unlinks the node but leaves its memory to the loops still holding it. Enumerators register in
// the m_pRing chain, so that a removal or a clear can repair the links of the nodes they stand on.
// bClear, bAddLocked, bAppendCopyLocked and the link helpers take no lock themselves.
SListNode* CListContainer::pNewListNode(const CStackEntry* pValue, CExecContext* pContext, CXError* pError) noexcept {
  auto* pNode = static_cast<SListNode*>(pNewNodeBlock(sizeof(SListNode)));
  if (!pNode) return nullptr;
  // The block comes zeroed, so both links and bRemoved start at 0. This one reference is the
  // list's once the node is linked.
  pNode->nRefs = 1;
  if (pValue && !bWriteElement(pNode->pStorage(), *pValue, pContext, pError)) {
    ReleaseListNode(pNode);
    return nullptr;
  }
  return pNode;
}

// Gives back one reference; null is accepted. A node with one loop on it counts 2: removal takes
// it to 1, the element stays readable for the loop, and the loop's own release frees it.
void CListContainer::ReleaseListNode(SListNode* pNode) noexcept {
  if (!pNode || --pNode->nRefs != 0) return;
  FreeElement(pNode->pStorage());
  std::free(pNode);
}

// Links inside the chain must already be right and nCount must match its length. A null neighbour
// redirects the write to m_pHead or m_pTail, so in an empty list a single node becomes both.
void CListContainer::InsertChain(SListNode* pPrev, SListNode* pNext, SListNode* pFirst, SListNode* pLast,
                                 uint32_t nCount) noexcept {
  pFirst->pPrev = pPrev;
  pLast->pNext = pNext;
  (pPrev ? pPrev->pNext : m_pHead) = pFirst;
  (pNext ? pNext->pPrev : m_pTail) = pLast;
  m_nCount += nCount;
}

void CListContainer::FindInsertPlace(int32_t nPosition, SListNode* pCurrent, SListNode** ppPrev,
                                     SListNode** ppNext) noexcept {
  // Before a removed current node means after its former previous node,
  // after it means before its former next node; the enumerator fix-up keeps
  // those links on live nodes.
  SListNode* pPrev = nullptr;
  SListNode* pNext = nullptr;
  if (nPosition == kPositionFirst) {
    pNext = m_pHead;
  } else if (nPosition == kPositionLast || !pCurrent) {
    // A loop that stands on no element offers no neighbour, so the positions around the current
    // one then mean the end too.
    pPrev = m_pTail;
  } else if (nPosition == kPositionBeforeCurrent) {
    pPrev = pCurrent->pPrev;
    // With B removed from A B C, B still points to A and C. Once X is inserted between those two,
    // only A's present link shows X, so the live neighbour is asked and not B.
    pNext = pCurrent->bRemoved ? (pPrev ? pPrev->pNext : m_pHead) : pCurrent;
  } else {
    pNext = pCurrent->pNext;
    pPrev = pCurrent->bRemoved ? (pNext ? pNext->pPrev : m_pTail) : pCurrent;
  }
  *ppPrev = pPrev;
  *ppNext = pNext;
}

bool CListContainer::bCheckInsertPosition(int32_t nPosition, CExecContext* pContext, CXError* pError,
                                          CListEnumerator** ppLoop) noexcept {
  *ppLoop = nullptr;
  if (nPosition == kPositionFirst || nPosition == kPositionLast) return true;
  if (nPosition != kPositionBeforeCurrent && nPosition != kPositionAfterCurrent) {
    SetVmError(pError, kErrInsertBadPosition);
    return false;
  }
  CSequenceEnumerator* pLoop = pRunningLoop(pContext);
  // The loop must walk this very list, which is also what permits the cast below.
  if (!pLoop || !pLoop->bWalks(this)) {
    SetVmError(pError, kErrInsertCurrentNoLoop);
    return false;
  }
  *ppLoop = static_cast<CListEnumerator*>(pLoop);
  return true;
}

uint32_t CListContainer::nAdd(const CStackEntry& value, int32_t* pnIndex, CExecContext* pContext,
                              CXError* pError) noexcept {
  // Assigning the element may run any code, so it happens before locking; a failure leaves the
  // list untouched.
  SListNode* pNode = pNewListNode(&value, pContext, pError);
  if (!pNode) return kSequenceFailed;
  Lock();
  InsertChain(m_pTail, nullptr, pNode, pNode, 1);
  if (pnIndex) *pnIndex = int32_t(m_nCount);
  Unlock();
  return kSequenceOk;
}

uint32_t CListContainer::nInsert(const CStackEntry& value, const CStackEntry& position, CExecContext* pContext,
                                 CXError* pError) noexcept {
  int32_t nPosition = 0;
  CListEnumerator* pLoop = nullptr;
  if (!bEntryToInt32(position, &nPosition, pContext, pError) ||
      !bCheckInsertPosition(nPosition, pContext, pError, &pLoop))
    return kSequenceFailed;
  SListNode* pNode = pNewListNode(&value, pContext, pError);
  if (!pNode) return kSequenceFailed;
  Lock();
  SListNode *pPrev, *pNext;
  // The neighbours are looked up under the same lock that covers the linking, as another thread
  // could remove one in between.
  FindInsertPlace(nPosition, pLoop ? pLoop->pCurrent() : nullptr, &pPrev, &pNext);
  InsertChain(pPrev, pNext, pNode, pNode, 1);
  Unlock();
  return kSequenceOk;
}

uint32_t CListContainer::nDelete(const CStackEntry& position, CExecContext* pContext, CXError* pError,
                                 int32_t* pnOut) noexcept {
  int32_t nPosition = 0;
  if (!bEntryToInt32(position, &nPosition, pContext, pError)) return kSequenceFailed;
  CListEnumerator* pLoop = nullptr;
  if (nPosition == kPositionCurrent) {
    CSequenceEnumerator* pRunning = pRunningLoop(pContext);
    if (!pRunning || !pRunning->bWalks(this)) {
      SetVmError(pError, kErrDeleteCurrentNoLoop);
      return kSequenceFailed;
    }
    pLoop = static_cast<CListEnumerator*>(pRunning);
  } else if (nPosition != kPositionFirst && nPosition != kPositionLast) {
    SetVmError(pError, kErrDeleteBadPosition);
    return kSequenceFailed;
  }
  Lock();
  SListNode* pNode = pLoop ? pLoop->pCurrent() : nPosition == kPositionFirst ? m_pHead : m_pTail;
  // A second deletion in the same loop step finds the node already removed; unlinking it again
  // would lower the count twice and drop the loop's reference.
  if (pNode && !pNode->bRemoved) RemoveNode(pNode);
  Unlock();
  if (pnOut) *pnOut = 1;
  return kSequenceOk;
}

// The node keeps its own links, so a loop standing on it can still step on. The fix-up reads those
// links and must come before the release, which may free the node.
void CListContainer::RemoveNode(SListNode* pNode) noexcept {
  pNode->bRemoved = 1;
  (pNode->pPrev ? pNode->pPrev->pNext : m_pHead) = pNode->pNext;
  (pNode->pNext ? pNode->pNext->pPrev : m_pTail) = pNode->pPrev;
  --m_nCount;
  FixUpListEnumerators(pNode);
  ReleaseListNode(pNode);
}

// Matters for loops whose current node was removed earlier, as RemoveNode has relinked the live
// ones. In A B C D with a loop on the removed B, deleting C moves B's next link from C to D.
void CListContainer::FixUpListEnumerators(SListNode* pRemoved) noexcept {
  for (CListEnumerator* p = m_pRing; p; p = p->m_pRingNext) {
    SListNode* pCurrent = p->pCurrent();
    if (!pCurrent) continue;
    if (pCurrent->pPrev == pRemoved) pCurrent->pPrev = pRemoved->pPrev;
    if (pCurrent->pNext == pRemoved) pCurrent->pNext = pRemoved->pNext;
  }
}

// Puts the enumerator in front of a null-ended chain. Linking the first one twice would make it
// its own successor and the fix-up endless, hence the flag. No reference is held, so an enumerator
// must unlink before it is destroyed.
void CListContainer::LinkEnumerator(CListEnumerator* pEnumerator) noexcept {
  if (pEnumerator->m_bInRing) return;
  pEnumerator->m_pRingPrev = nullptr;
  pEnumerator->m_pRingNext = m_pRing;
  if (m_pRing) m_pRing->m_pRingPrev = pEnumerator;
  m_pRing = pEnumerator;
  pEnumerator->m_bInRing = true;
}

void CListContainer::UnlinkEnumerator(CListEnumerator* pEnumerator) noexcept {
  if (!pEnumerator->m_bInRing) return;
  (pEnumerator->m_pRingPrev ? pEnumerator->m_pRingPrev->m_pRingNext : m_pRing) = pEnumerator->m_pRingNext;
  if (pEnumerator->m_pRingNext) pEnumerator->m_pRingNext->m_pRingPrev = pEnumerator->m_pRingPrev;
  pEnumerator->m_bInRing = false;
}

uint32_t CListContainer::nSpliceCopy(CSequenceContainer* pSource, int32_t nPosition, CListEnumerator* pLoop,
                                     int32_t* pnCount, CExecContext* pContext, CXError* pError) noexcept {
  // The copy is finished before this list is locked, so a list can be spliced into itself, and a
  // failed copy changes nothing here.
  CListContainer copy(m_elementType);
  // An empty copy also fails, without an error text: nothing to splice.
  bool bCopied = copy.bCopyFrom(*pSource, pContext, pError) && copy.m_pHead;
  if (bCopied) {
    Lock();
    SListNode *pPrev, *pNext;
    FindInsertPlace(nPosition, pLoop ? pLoop->pCurrent() : nullptr, &pPrev, &pNext);
    InsertChain(pPrev, pNext, copy.m_pHead, copy.m_pTail, copy.m_nCount);
    if (pnCount) *pnCount = int32_t(m_nCount);
    Unlock();
    // The nodes now belong to this list; if the copy kept its pointers, the clearing below would
    // release them while they are linked here.
    copy.m_pHead = copy.m_pTail = nullptr;
    copy.m_nCount = 0;
  }
  copy.bClearLocked(pError);
  return bCopied ? kSequenceOk : kSequenceFailed;
}

uint32_t CListContainer::nAppendList(CSequenceContainer* pSource, int32_t* pnCount, CExecContext* pContext,
                                     CXError* pError) noexcept {
  if (!pSource || pSource->nKind() != kSequenceList) return kSequenceNotSupported;
  return nSpliceCopy(pSource, kPositionLast, nullptr, pnCount, pContext, pError);
}

uint32_t CListContainer::nInsertList(CSequenceContainer* pSource, const CStackEntry& position,
                                     CExecContext* pContext, CXError* pError) noexcept {
  if (!pSource || pSource->nKind() != kSequenceList) return kSequenceNotSupported;
  int32_t nPosition = 0;
  CListEnumerator* pLoop = nullptr;
  if (!bEntryToInt32(position, &nPosition, pContext, pError) ||
      !bCheckInsertPosition(nPosition, pContext, pError, &pLoop))
    return kSequenceFailed;
  return nSpliceCopy(pSource, nPosition, pLoop, nullptr, pContext, pError);
}

// Cannot be left to the base destructor, which releases the element type that freeing the elements
// needs.
CListContainer::~CListContainer() { bClear(nullptr); }

bool CListContainer::bClear(CXError*) noexcept {
  SListNode* pNode = m_pHead;
  while (pNode) {
    SListNode* pNext = pNode->pNext;
    pNode->bRemoved = 1;
    ReleaseListNode(pNode);
    pNode = pNext;
  }
  m_pHead = m_pTail = nullptr;
  m_nCount = 0;
  // A loop standing on a cleared node ends at its next step.
  for (CListEnumerator* p = m_pRing; p; p = p->m_pRingNext) {
    // With both links null, an insertion before such a node goes to the head of the list and one
    // after it to the tail.
    if (SListNode* pCurrent = p->pCurrent()) pCurrent->pNext = pCurrent->pPrev = nullptr;
  }
  return true;
}

bool CListContainer::bCopyFrom(CSequenceContainer& source, CExecContext* pContext, CXError* pError) noexcept {
  if (source.nKind() != kSequenceList) return false;
  CSequencePairLock lock(*this, source);
  return bAppendCopyLocked(source, pContext, pError);
}

bool CListContainer::bAddLocked(const CStackEntry& value, CExecContext* pContext, CXError* pError) noexcept {
  SListNode* pNode = pNewListNode(&value, pContext, pError);
  if (pNode) InsertChain(m_pTail, nullptr, pNode, pNode, 1);
  return pNode != nullptr;
}

bool CListContainer::bAppendCopyLocked(CSequenceContainer& source, CExecContext* pContext,
                                       CXError* pError) noexcept {
  auto& from = static_cast<CListContainer&>(source);
  bool bOk = true;
  // Bounded by the count, as a copy into itself grows the list it reads.
  SListNode* pFrom = from.m_pHead;
  for (uint32_t nLeft = from.m_nCount; nLeft > 0 && bOk; --nLeft, pFrom = pFrom->pNext) {
    // The element is linked before it is filled, so a failed copy leaves it and the ones before it
    // in the list.
    void* pStorage = pAppendEmptyLocked(nullptr);
    bOk = pStorage && bCopyElement(pStorage, pFrom->pStorage(), pContext, pError);
  }
  return bOk;
}

// The cursor argument goes unused, since m_pTail gives the end without a walk.
void* CListContainer::pAppendEmptyLocked(void**) noexcept {
  SListNode* pNode = pNewListNode(nullptr, nullptr, nullptr);
  if (!pNode) return nullptr;
  InsertChain(m_pTail, nullptr, pNode, pNode, 1);
  return pNode->pStorage();
}

bool CListContainer::bVisit(VisitFn pfnVisit, void* pUser) noexcept {
  Lock();
  bool bOk = true;
  for (SListNode* pNode = m_pHead; pNode && bOk; pNode = pNode->pNext)
    bOk = pfnVisit(pUser, pNode->pStorage(), m_elementType);
  Unlock();
  return bOk;
}

// A walk over a list goes through a forward enumerator, which the removal
// fix-up keeps on live neighbours.
int CListContainer::nWalkNext(SWalkCursor* pCursor, CStackEntry* pOut, CExecContext* pContext,
                              CXError* pError) noexcept {
  auto* pEnumerator = static_cast<CSequenceEnumerator*>(pCursor->pNode);
  int nStep;
  if (pEnumerator) {
    nStep = pEnumerator->nNext();
  } else {
    pEnumerator = pNewEnumerator(0x1, 0);
    if (!pEnumerator) return 2;
    pCursor->pNode = pEnumerator;
    nStep = pEnumerator->nStart();
  }
  if (nStep != 0) {
    // This empties the cursor, so a further call would begin a new walk.
    EndWalk(pCursor);
    return 1;
  }
  return pEnumerator->bGetCurrent(pOut, pContext, pError) ? 0 : 2;
}

void CListContainer::EndWalk(SWalkCursor* pCursor) noexcept {
  if (pCursor->pNode) static_cast<CSequenceEnumerator*>(pCursor->pNode)->Destroy();
  pCursor->pNode = nullptr;
}
