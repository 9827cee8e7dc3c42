/*
 * Wraps one collection member of one instance as a value that can be read, indexed, walked and
 * visited. The collection object is fetched once, at creation, and serves the typed queries, while
 * counting, indexing and FOR EACH pass the instance and member on to the shared instance
 * functions. Binding a property first changes what a read gives: without one the reference answers
 * itself, otherwise a count or an emptiness test. References on the instance and the collection
 * object are held until deletion.
 */
#include "vm/variables/collections/CollectionMemberRef.h"

#include <new>
#include <string>

#include "common/strings/CRefString.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/variables/collections/CollectionErrors.h"
#include "vm/variables/collections/CollectionMember.h"
#include "vm/variables/collections/CollectionProtocol.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/variables/collections/CollectionQueries.h"
#include "vm/variables/collections/InstanceIndexing.h"
#include "vm/variables/collections/InstanceIterators.h"

CCollectionMemberRef::CCollectionMemberRef(CInstance* pInstance, const CCollectionMember& member) noexcept
    : m_pInstance(pInstance), m_member(member) {
  if (m_pInstance) m_pInstance->AddRef();
}

CCollectionMemberRef* CCollectionMemberRef::pNew(CInstance* pInstance, const CCollectionMember& member,
                                                 CExecContext* pContext, CXError* pError) noexcept {
  auto* p = new (std::nothrow) CCollectionMemberRef(pInstance, member);
  // A failed accessor does not undo the creation: the object comes back with a null collection and
  // the error set, so a non-null result alone does not prove success.
  if (p) p->m_pCollection = member.pCollection(pInstance, pContext, pError);
  return p;
}

void CCollectionMemberRef::DeleteThis(bool) noexcept {
  // The kept children go first and the instance last, so it is still referenced while the
  // collection object obtained from it is released.
  FreeMemberRefChildren(m_pChildren);
  if (m_pCollection) m_pCollection->Release();
  if (m_pInstance) m_pInstance->Release();
  delete this;
}

bool CCollectionMemberRef::GetText(CRefString* pOut, CExecContext*, CXError*) noexcept {
  std::u16string text;
  try {
    // Without an owner the text starts with the dot, as in ".Member".
    if (m_member.m_pOwner) text = m_member.m_pOwner->pszName();
    text += u'.';
    text += m_member.m_name;
  } catch (...) {
    return false;
  }
  return pOut->nAssignWide(text.data(), int32_t(text.size())) == 0;
}

bool CCollectionMemberRef::bBindProperty(int32_t nProperty, CXError* pError) noexcept {
  if (nProperty != kPropertyElementCount && nProperty != kPropertyIsEmpty)
    return CVariableObject::bBindProperty(nProperty, pError);
  m_nProperty = nProperty;
  return true;
}

bool CCollectionMemberRef::bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError,
                                         uint32_t) noexcept {
  if (m_nProperty != kPropertyElementCount && m_nProperty != kPropertyIsEmpty) {
    CVariableObject::AddRef();
    // The slot is given the raw bytes of the pointer, so it must be an IVariable* and not the
    // class pointer, whose address can differ with two bases. The reference added above is for
    // this pointer.
    IVariable* pSelf = this;
    pOut->SetRaw(kSlotVariable, &pSelf, sizeof pSelf, 1);
    return true;
  }
  ICollectionInfo* pInfo = pQueryCollectionInfo(m_pInstance, &m_member, pContext, pError);
  if (!pInfo) {
    SetVmError(pError, kErrMemberNotFound,
               m_nProperty == kPropertyElementCount ? u"Occurrence" : u"Empty");
    return false;
  }
  const int32_t nCount = pInfo->nCount();
  // Released before the count is tested, so the failing path gives the adapter back too.
  pInfo->Release();
  if (nCount < 0) return false;
  if (m_nProperty == kPropertyElementCount)
    pOut->SetInt32(nCount);
  else
    pOut->SetBoolean(nCount == 0);
  return true;
}

void* CCollectionMemberRef::pCreateForEachIterator(const void* pRequest, CExecContext* pContext,
                                                   CXError* pError) noexcept {
  // The loop description is the interpreter's own: the factory clears the
  // features it honours in it.
  auto* pLoop = static_cast<SForEachRequest*>(const_cast<void*>(pRequest));
  return pCreateInstanceIterator(m_pInstance, pLoop, &m_member, pContext, pError);
}

bool CCollectionMemberRef::bVisit(IVariableVisitor* pVisitor, void* pArgument) noexcept {
  if (!pVisitor) return false;
  switch (pVisitor->nVisitMemberRef(*this, pArgument)) {
    case kVisitorDone: return true;
    case kVisitorNotHandled: return CVariableObject::bVisit(pVisitor, pArgument);
    default: return false;
  }
}

IVariable* CCollectionMemberRef::pGetSubElement(const CStackEntry& indexes, CExecContext* pContext,
                                                CXError* pError) noexcept {
  return pInstanceSubElement(m_pInstance, indexes, &m_member, pContext, pError);
}

IElement* CCollectionMemberRef::pGetElement() noexcept {
  // The caller receives a new reference on this same object and must release it.
  CVariableObject::AddRef();
  return this;
}

IElement* CCollectionMemberRef::pGetValueElement() noexcept { return pGetElement(); }

IVariable* CCollectionMemberRef::piGetVariable() noexcept {
  CVariableObject::AddRef();
  return this;
}

void* CCollectionMemberRef::pCollectionOfKinds(int32_t nLow, int32_t nHigh) noexcept {
  const int32_t nKind = m_member.nKind();
  // The kind tested is the reduced one, so a member of code 21 counts as 14 and passes the range
  // 13 to 14.
  if (nKind < nLow || nKind > nHigh || !m_pCollection) return nullptr;
  m_pCollection->AddRef();
  return m_pCollection;
}

void* CCollectionMemberRef::pQuery89(void* pKey, void*, CXError* pError) noexcept {
  return pTypeMemberPath(m_member.m_elementType, pKey, pError);
}
