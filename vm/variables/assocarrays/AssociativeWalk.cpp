// Walks over an associative array: insertion order both ways, storage
// order, and the entries of one key along its bucket chain.
#include "vm/variables/assocarrays/AssociativeArray.h"

#include <algorithm>

#include "vm/variables/assocarrays/AssociativeCursor.h"

namespace {

// 0-based index of a 1-based link, -1 for none.
int32_t nIndexOf(uint32_t nLink) { return int32_t(nLink) - 1; }

}  // namespace

// Between calls *pnPosition holds the entry to hand out next, not the one just returned, so
// removing the returned entry does not stop the walk. The end is a true return with *pnIndex at
// -1; false comes only from the receiver. A filtered walk must keep the same key from step to
// step.
bool CAssociativeArray::bStep(uint32_t nMode, int32_t* pnPosition, const CTypedValue* pFilter, int32_t* pnIndex,
                              uint8_t** ppSlot, IKeyReceiver* pReceiver, CExecContext* pContext,
                              CXError* pError) noexcept {
  const bool bRestart = (nMode & kStepRestart) != 0;
  const uint32_t nDirection = nMode & 0xff;
  int32_t nFound = -1;
  *pnIndex = -1;
  if (!m_pEntries || !m_nBuckets) return true;
  // A saved position whose entry was removed meanwhile ends the walk.
  const bool bPositionLive = *pnPosition >= 0 && uint32_t(*pnPosition) < m_nCapacity && !pEntry(*pnPosition)->bIsFree();
  if (!pFilter) {
    if (nDirection == kStepForward || nDirection == kStepBackward) {
      const bool bForward = nDirection == kStepForward;
      nFound = bRestart ? (bForward ? m_nFirst : m_nLast) : (bPositionLive ? *pnPosition : -1);
      // A link of 0 becomes -1, which the next step takes as the end.
      if (nFound >= 0) *pnPosition = nIndexOf(bForward ? pEntry(nFound)->nOrderNext : pEntry(nFound)->nOrderPrev);
    } else if (nDirection == kStepStorageOrder) {
      // Here the position is just an index to scan from, so a freed entry is skipped: from 2, with
      // entry 2 free and 3 used, entry 3 is returned and 4 saved.
      int32_t i = bRestart ? 0 : std::max(*pnPosition, 0);
      while (uint32_t(i) < m_nCapacity && pEntry(i)->bIsFree()) ++i;
      if (uint32_t(i) < m_nCapacity) {
        nFound = i;
        *pnPosition = i + 1;
      } else {
        *pnPosition = int32_t(m_nCapacity);
      }
    }
  } else {
    const uint32_t nFirstInChain = m_pBuckets[nBucketOf(*pFilter)];
    if (nDirection == kStepForward) {
      int32_t i = bRestart ? nIndexOf(nFirstInChain) : (bPositionLive ? *pnPosition : -1);
      while (i >= 0 && !bSameKey(*pEntry(i)->pKey(), *pFilter)) i = nIndexOf(pEntry(i)->nChainNext);
      nFound = i;
      if (i >= 0) *pnPosition = nIndexOf(pEntry(i)->nChainNext);
    } else if (nDirection == kStepBackward && nFirstInChain) {
      const int32_t nChainFirst = nIndexOf(nFirstInChain);
      // The first entry's previous link reaches the tail without walking the chain: with 3 there,
      // the search starts at index 2.
      int32_t i = bRestart ? pEntry(nChainFirst)->nChainPrev - 1 : (bPositionLive ? *pnPosition : -1);
      // The first entry's chain previous points back to the last: never follow it.
      while (i >= 0 && !bSameKey(*pEntry(i)->pKey(), *pFilter)) i = i == nChainFirst ? -1 : pEntry(i)->nChainPrev - 1;
      nFound = i;
      if (i >= 0) *pnPosition = i == nChainFirst ? -1 : pEntry(i)->nChainPrev - 1;
    }
  }
  if (nFound < 0) return true;
  SAssocEntry* p = pEntry(nFound);
  // The position has already moved on; after a refusal *pnIndex is still -1 and *ppSlot untouched.
  if (pReceiver && !pReceiver->bReceiveKey(*p->pGivenKey(), pContext, pError)) return false;
  *pnIndex = nFound;
  *ppSlot = p->pSlot();
  return true;
}

// Pushes at the head through the cursor's own link; a cursor already in the list must not be
// attached again, as the list would then loop.
void CAssociativeArray::AttachCursor(CAssociativeCursor* pCursor) noexcept {
  pCursor->m_pNextCursor = m_pCursors;
  m_pCursors = pCursor;
}

void CAssociativeArray::DetachCursor(CAssociativeCursor* pCursor) noexcept {
  // pp points at the link itself, so the head needs no special case; an unknown cursor changes
  // nothing.
  for (CAssociativeCursor** pp = &m_pCursors; *pp; pp = &(*pp)->m_pNextCursor) {
    if (*pp == pCursor) {
      *pp = pCursor->m_pNextCursor;
      return;
    }
  }
}
