// The managed member reference: reads and writes go to the bridge's
// operation of the member's kind; the handle is released with it.
#include "vm/native/managed/ManagedMemberRef.h"

#include <new>

#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/valuetypes/ValueType.h"

void ReleaseManagedHandle(ManagedHandle h) noexcept {
  if (IManagedBridge* pBridge = pManagedBridge()) pBridge->Release(h);
}

ManagedHandle nAddManagedReference(ManagedHandle h) noexcept {
  IManagedBridge* pBridge = pManagedBridge();
  return pBridge ? pBridge->nAddRef(h) : h;
}

ManagedHandle hTakeManagedResult(CExecContext* pContext) noexcept {
  CStackEntry& top = pContext->m_pStackTop[-1];
  ManagedHandle h = 0;
  if (top.nKind() == kVtAutomation) {
    h = top.m_nOwns ? top.Get<ManagedHandle>() : nAddManagedReference(top.Get<ManagedHandle>());
    top.SetEmpty();
  }
  pContext->Pop();
  return h;
}

void DropManagedResult(CExecContext* pContext) noexcept {
  CStackEntry& top = pContext->m_pStackTop[-1];
  if (top.nKind() == kVtAutomation && top.m_nOwns) {
    ReleaseManagedHandle(top.Get<ManagedHandle>());
    top.SetEmpty();
  }
  pContext->Pop();
}

CManagedMemberRef* CManagedMemberRef::pNew(ManagedHandle hObject, int32_t nKind, const char16_t* pszName) noexcept {
  try {
    return new CManagedMemberRef(hObject, nKind, pszName ? pszName : u"");
  } catch (const std::bad_alloc&) {
    ReleaseManagedHandle(hObject);
    return nullptr;
  }
}

CManagedMemberRef* CManagedMemberRef::pNewForMember(ManagedHandle hObject, const char16_t* pszName) noexcept {
  return pNew(nAddManagedReference(hObject), kManagedAnyMember, pszName);
}

bool CManagedMemberRef::bReadMember(CStackEntry* pOut, CExecContext* pContext, CXError* pError) noexcept {
  IManagedBridge* pBridge = pManagedBridge();
  if (!pBridge) return false;
  const char16_t* pszName = m_name.c_str();
  switch (m_nKind) {
    case kManagedField: return pBridge->bGetField(m_hObject, pszName, pOut, pContext, pError);
    case kManagedProperty: return pBridge->bGetProperty(m_hObject, pszName, pOut, pContext, pError);
    case kManagedAnyMember: return pBridge->bGetMember(m_hObject, pszName, pOut, pContext, pError);
    default: return false;
  }
}

bool CManagedMemberRef::bWriteMember(CStackEntry* pValue, CExecContext* pContext, CXError* pError) noexcept {
  IManagedBridge* pBridge = pManagedBridge();
  if (!pBridge) return false;
  const char16_t* pszName = m_name.c_str();
  switch (m_nKind) {
    case kManagedField: return pBridge->bSetField(m_hObject, pszName, pValue, pContext, pError);
    case kManagedProperty: return pBridge->bSetProperty(m_hObject, pszName, pValue, pContext, pError);
    case kManagedAnyMember: return pBridge->bSetMember(m_hObject, pszName, pValue, pContext, pError);
    default: return false;
  }
}

bool CManagedMemberRef::bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError,
                                      uint32_t) noexcept {
  return bReadMember(pOut, pContext, pError);
}

bool CManagedMemberRef::bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                                      uint32_t) noexcept {
  // The bridge reads the value from a slot of its own.
  CStackEntry value;
  value.SetEmpty();
  value.Duplicate(source);
  const bool bDone = bWriteMember(&value, pContext, pError);
  if (value.m_nOwns) value.Clear(pContext);
  return bDone;
}

void CManagedMemberRef::DeleteThis(bool) noexcept {
  ReleaseManagedHandle(m_hObject);
  delete this;
}
