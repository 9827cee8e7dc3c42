/*
 * Replaces a class name on top of the stack with a new default instance of that class. The name is
 * looked up among the types of the running code, and the created instance goes into the slot the
 * name occupied.
 */
#include "vm/native/objects/NamedClassObjects.h"

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "vm/Source/ExecContext.h"
#include "vm/Source/InstanceCreation.h"
#include "vm/Source/RunningCode.h"
#include "vm/code/codeinstances/CodeInstance.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/valuetypes/DefaultTypeContext.h"
#include "vm/variables/model/VariableErrors.h"

namespace {

IValueTypeContext* pRunningTypes(const CExecContext* p) noexcept {
  // The default types serve only when no code instance is running; a code instance's own context
  // is returned even if null, which pClassNamed treats as class not found.
  CCodeInstance* pInstance = p->m_pCodeInstance ? p->m_pCodeInstance->m_pInstance : nullptr;
  return pInstance ? pInstance->pTypeContext() : pDefaultTypeContext();
}

CClassDescription* pClassNamed(CExecContext* p, const char16_t* pszName) noexcept {
  IValueTypeContext* pTypes = pRunningTypes(p);
  IValueTypeDescription* pFound = pTypes ? pTypes->pFindClass(pszName) : nullptr;
  // A null result stays null through both casts, so a miss reaches the caller as null.
  return static_cast<CClassDescription*>(static_cast<CMemberScope*>(pFound));
}

}  // namespace

bool PushObjectOfNamedClass(CExecContext* pContext) noexcept {
  if (pContext->nStackDepth() == 0) {
    SetVmError(&pContext->m_clError, kErrNoDescription, u"");
    return false;
  }
  CRefString name;
  const bool bText = pContext->m_pStackTop[-1].nToRefString(&name, 0) == 0;
  pContext->Pop();
  const char16_t* pszName = bText && name.pszGet() ? name.pszGet() : u"";
  // Unconvertible and empty text both arrive here as an empty name and fail without a lookup.
  CClassDescription* pClass = *pszName ? pClassNamed(pContext, pszName) : nullptr;
  if (!pClass) {
    SetVmError(&pContext->m_clError, kErrNoDescription, pszName);
    return false;
  }
  CInstance* pInstance = pNewDefaultInstance(pContext, pClass, &pContext->m_clError);
  if (!pInstance) return false;
  (pContext->m_pStackTop++)->SetObject(pInstance);
  // Released only once the slot holds the instance; the other order could destroy it before it is
  // stored.
  CInstance::Release(pInstance, 0, nullptr, pContext);
  return pContext->bCheckStackEnd(&pContext->m_clError);
}
