/*
 * Drives a loop over an associative array: pCreate checks the declared type and key filter, nFirst
 * restarts the walk and nNext continues it, both through nStep. The embedded variable is pointed
 * at the current element's slot instead of holding a copy. The cursor keeps a reference on the
 * array and stays attached to it, so that EntriesMoved and EntriesDropped can repoint that
 * variable.
 */
#include "vm/variables/assocarrays/AssociativeCursor.h"

#include <cstdlib>

#include "vm/types/state/StackEntry.h"
#include "vm/types/pools/ThreadPools.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

void ReportIncompatibleLoopType(CXError* pError, const CValueType& declared) {
  SetVmErrorWithTypeName(pError, kErrNotAssignableType, nullptr, declared);
}

}  // namespace

CAssociativeCursor::CAssociativeCursor(CAssociativeArray* pArray, uint32_t nLoopFlags,
                                       IKeyReceiver* pReceiver) noexcept
    : m_nLoopFlags(nLoopFlags), m_pOwner(pArray), m_pReceiver(pReceiver) {
  new (m_abCurrent) CEmbeddedFullVariable(kVarDefined | kVarNotOwned, pArray->ElementType(), nullptr, pArray);
  pArray->AddRef();
  pArray->AttachCursor(this);
}

CAssociativeCursor::~CAssociativeCursor() {
  pCurrent()->DeleteThis(false);
  std::free(m_pDetached);
  // Release comes last: it may destroy the array, which DetachCursor still needs.
  m_pOwner->DetachCursor(this);
  m_pOwner->Release();
}

CAssociativeCursor* CAssociativeCursor::pCreate(CAssociativeArray* pArray, uint32_t nLoopFlags,
                                                const CValueType* pDeclaredType, const CTypedValue* pKeyFilter,
                                                IKeyReceiver* pReceiver, CXError* pError) noexcept {
  if (pDeclaredType && pDeclaredType->nCode() && !pDeclaredType->bCompatible(pArray->ElementType())) {
    ReportIncompatibleLoopType(pError, *pDeclaredType);
    return nullptr;
  }
  CTypedValue filter;
  // Normalised on a copy before a pool block is taken, so a failed conversion has nothing to give
  // back.
  if (pKeyFilter) {
    filter = *pKeyFilter;
    if (!pArray->bNormaliseKey(&filter, pError)) return nullptr;
  }
  void* pBlock = pPoolTake(kPooledAssociativeCursor, sizeof(CAssociativeCursor));
  if (!pBlock) return nullptr;
  auto* pCursor = new (pBlock) CAssociativeCursor(pArray, nLoopFlags, pReceiver);
  if (pKeyFilter) {
    pCursor->m_filter = filter;
    pCursor->m_bFiltered = true;
  }
  return pCursor;
}

void CAssociativeCursor::Destroy() noexcept {
  this->~CAssociativeCursor();
  PoolGive(kPooledAssociativeCursor, this);
}

// Answers 0 on an element, 1 at the end and 2 when bStep fails; only 0 repoints the variable.
int CAssociativeCursor::nStep(uint32_t nMode, CExecContext* pContext, CXError* pError) noexcept {
  uint8_t* pSlot = nullptr;
  if (!m_pOwner->bStep(nMode, &m_nPosition, m_bFiltered ? &m_filter : nullptr, &m_nCurrent, &pSlot, m_pReceiver,
                       pContext, pError))
    return 2;
  if (m_nCurrent < 0) {
    m_nPosition = -1;
    return 1;
  }
  pCurrent()->m_pStorage = pSlot;
  return 0;
}

int CAssociativeCursor::nFirst(CExecContext* pContext, CXError* pError) noexcept {
  m_nCurrent = 0;
  m_nPosition = 0;
  const uint32_t nDirection = (m_nLoopFlags & kForEachForward) ? kStepForward : kStepBackward;
  return nStep(nDirection | kStepRestart, pContext, pError);
}

int CAssociativeCursor::nNext(CExecContext* pContext, CXError* pError) noexcept {
  const uint32_t nDirection = (m_nLoopFlags & kForEachForward) ? kStepForward : kStepBackward;
  return nStep(nDirection, pContext, pError);
}

bool CAssociativeCursor::bGetKey(CStackEntry* pOut) noexcept {
  if (m_nCurrent < 0) return false;
  SAssocEntry* pEntry = m_pOwner->pEntry(m_nCurrent);
  // An element deleted during the loop leaves its index naming a free entry, which has no key to
  // give.
  if (pEntry->bIsFree()) return false;
  return pOut->bFromTypedValue(*pEntry->pGivenKey());
}

void CAssociativeCursor::EntriesMoved() noexcept {
  // The index survives a move, the address does not: with 4-byte slots, index 5 has its slot at 5
  // * 84 + 80 = byte 500.
  if (m_nCurrent >= 0) pCurrent()->m_pStorage = m_pOwner->pEntry(m_nCurrent)->pSlot();
}

void CAssociativeCursor::EntriesDropped() noexcept {
  m_nCurrent = -1;
  m_nPosition = -1;
  // One zeroed slot, allocated at the first drop and kept until destruction, lets the loop
  // variable read an empty value.
  if (!m_pDetached) m_pDetached = static_cast<uint8_t*>(std::calloc(1, m_pOwner->nSlotSize()));
  pCurrent()->m_pStorage = m_pDetached;
}
