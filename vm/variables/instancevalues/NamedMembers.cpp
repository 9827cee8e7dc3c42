/*
 * Finds a method or a collection member of an instance by name and wraps it in a variable object.
 * pGetMemberByName asks the class's methods first and turns to the collection members only when no
 * method answers. What it gives for a method is a CMethodRef, which holds both the instance and
 * the accessor until DeleteThis.
 */
#include "vm/variables/instancevalues/NamedMembers.h"

#include <new>

#include "common/text/NameKey.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/classes/MemberAccessor.h"
#include "vm/variables/collections/CollectionMember.h"
#include "vm/variables/collections/CollectionMemberRef.h"
#include "vm/types/dictionary/FoldedName.h"

CMethodRef::CMethodRef(CInstance* pInstance, CMemberAccessor* pMethod) noexcept
    : m_pInstance(pInstance), m_pMethod(pMethod) {
  m_pInstance->AddRef();
  m_pMethod->AddRef();
}

CMethodRef* CMethodRef::pNew(CInstance* pInstance, CMemberAccessor* pMethod) noexcept {
  if (!pInstance || !pMethod) return nullptr;
  return new (std::nothrow) CMethodRef(pInstance, pMethod);
}

// Gives back the two references the constructor took; the destructor releases nothing, so the
// object must end through here.
void CMethodRef::DeleteThis(bool) noexcept {
  m_pMethod->Release();
  m_pInstance->Release();
  delete this;
}

namespace {

CMemberAccessor* pFindMethod(CInstance* pInstance, const char16_t* pszName) noexcept {
  CClassDescription* pClass = pInstance->pDescription();
  if (!pClass) return nullptr;
  CNameKey key;
  key.source = pszName;
  try {
    UpdateNameKey(key);
  } catch (...) {
    return nullptr;
  }
  CMemberAccessor* p = pClass->pFindMethodAccessor(key);
  // An accessor of another kind counts as not found, which lets pGetMemberByName go on to the
  // collection members.
  return p && (p->nKind() == kAccessInstanceMethod || p->nKind() == kAccessStaticMethod) ? p : nullptr;
}

// Accessor kinds whose members are reached by key or element, not by name.
bool bReachableAccessorKind(uint8_t nKind) noexcept {
  return nKind != 6 && nKind != 7 && nKind != 10 && nKind != 11 && nKind != 12;
}

const CCollectionMember* pCollectionMemberNamed(CInstance* pInstance, const char16_t* pszName) noexcept {
  const CCollectionMemberTable* pTable = pCollectionMembersOf(pInstance);
  if (!pTable) return nullptr;
  try {
    // The first match in table order wins; an exception while folding ends the search with none.
    for (const CCollectionMember* p : pTable->m_members)
      if (!(p->m_nNameFlags & kCollectionMemberNoName) && bReachableAccessorKind(p->m_nAccessorKind) &&
          bSameFoldedName(p->m_name.c_str(), pszName))
        return p;
  } catch (...) {
  }
  return nullptr;
}

}  // namespace

IVariable* pGetMemberByName(CInstance* pInstance, const char16_t* pszName, CExecContext* pContext,
                            CXError* pError) noexcept {
  if (!pInstance || !pszName) return nullptr;
  // A method hides a collection member of the same name, even when pNew then has no memory and
  // gives null.
  if (CMemberAccessor* pMethod = pFindMethod(pInstance, pszName)) return CMethodRef::pNew(pInstance, pMethod);
  const CCollectionMember* pMember = pCollectionMemberNamed(pInstance, pszName);
  return pMember ? CCollectionMemberRef::pNew(pInstance, *pMember, pContext, pError) : nullptr;
}
