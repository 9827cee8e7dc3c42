#include "vm/variables/serialization/CollectionSlots.h"

#include "vm/types/state/StackEntry.h"
#include "vm/variables/collections/CollectionMember.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/variables/collections/CollectionQueries.h"
#include "vm/variables/collections/KeyedListAdapter.h"
#include "vm/variables/collections/ListAdapter.h"

bool bCarriedCollection(const CCollectionMember& member) noexcept {
  const int32_t nKind = member.nKind();
  return !(member.m_nFlags & kCollectionMemberNotVisited) && member.m_bWritten &&
         (nKind == kCollectionList || nKind == kCollectionKeyedList);
}

CCollectionFiller::CCollectionFiller(CInstance* pInstance, const CCollectionMember& member, CExecContext* pContext,
                                     CXError* pError) noexcept
    : m_pInstance(pInstance), m_member(member), m_pContext(pContext), m_pError(pError) {}

CCollectionFiller::~CCollectionFiller() {
  if (m_pLast) m_pLast->Release();
  if (m_pList) m_pList->Release();
  if (m_pKeyed) m_pKeyed->Release();
}

bool CCollectionFiller::bBegin() noexcept {
  IArrayFunctions* pFunctions = pQueryArrayFunctions(m_pInstance, &m_member, m_pContext, m_pError);
  if (!pFunctions) return false;
  const bool bCleared = pFunctions->nDeleteAll(m_pContext, m_pError) == kCollectionDone;
  pFunctions->Release();
  if (!bCleared) return false;
  return m_member.nKind() == kCollectionKeyedList
             ? pQueryKeyedArrayEditor(m_pInstance, &m_pKeyed, &m_member, m_pContext, m_pError) == 1
             : pQueryArrayEditor(m_pInstance, &m_pList, &m_member, m_pContext, m_pError) == 1;
}

CInstance* CCollectionFiller::pAddNew() noexcept {
  if (m_pLast) m_pLast->Release();
  m_pLast = nullptr;
  CStackEntry count;
  const uint32_t nResult = m_pKeyed ? m_pKeyed->nAddNew(&m_pLast, nullptr, m_pContext, m_pError)
                         : m_pList  ? m_pList->nAdd(&count, &m_pLast, m_pContext, m_pError)
                                    : kCollectionFailed;
  return nResult == kCollectionDone && m_pLast ? pElementInstance(m_pLast) : nullptr;
}
