// The accessor of the machine's own properties.
#include "vm/types/dictionary/VMPropertyAccessor.h"

#include <new>

#include "vm/types/dictionary/LanguageDictionary.h"
#include "vm/types/dictionary/MemberObjects.h"
#include "vm/types/variablemodel/IVariable.h"

bool CVMPropertyAccessor::bCreate(CLanguageDictionary& dictionary, const char16_t* pszName,
                                  CVMPropertyAccessor** ppAccessor, CXError* pError) noexcept {
  *ppAccessor = nullptr;
  const CMemberDesc* member = dictionary.pVmProperty(pszName, pError);
  if (!member) return false;
  *ppAccessor = new (std::nothrow) CVMPropertyAccessor(member);
  return *ppAccessor != nullptr;
}

CVMPropertyAccessor* CVMPropertyAccessor::pForValue() noexcept {
  return new (std::nothrow) CVMPropertyAccessor(nullptr);
}

void CVMPropertyAccessor::Release() noexcept {
  if (m_nRefs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

int32_t CVMPropertyAccessor::nMemberIndex() const noexcept {
  return m_pMember ? int32_t(m_pMember->nMemberIndex()) : -1;
}

IVariable* CVMPropertyAccessor::pTarget(IVariable* pObject, CXError* pError) noexcept {
  if (!pObject) return nullptr;
  if (!m_pMember) {
    pObject->AddRef();
    return pObject;
  }
  return pObject->pGetProperty(nMemberIndex(), pError);
}

bool CVMPropertyAccessor::bRead(IVariable* pObject, CStackEntry* pOut, CExecContext* pContext,
                                CXError* pError) noexcept {
  IVariable* target = pTarget(pObject, pError);
  if (!target) return false;
  const bool ok = target->bGetPropriete(pOut, pContext, pError, 0);
  target->Release();
  return ok;
}

bool CVMPropertyAccessor::bWrite(IVariable* pObject, const CStackEntry& value, CExecContext* pContext,
                                 CXError* pError) noexcept {
  IVariable* target = pTarget(pObject, pError);
  if (!target) return false;
  const bool ok = target->bSetPropriete(value, pContext, pError, 0);
  target->Release();
  return ok;
}
