#include "vm/interpreter/instances/InstancesByName.h"

#include <type_traits>
#include <typeinfo>

#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/instances/ClassSites.h"
#include "vm/interpreter/instances/InstanceCreation.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/interpreter/native/NativeObjectCalls.h"
#include "vm/interpreter/service/ServiceClassesByName.h"
#include "vm/interpreter/slots/SlotValues.h"
#include "vm/code/codeinstances/CodeInstance.h"
#include "vm/code/project/ProjectTypeContext.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/valuetypes/DefaultTypeContext.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint32_t kErrClassUnknown = 2411;

// The object as a T: the exact type is told by its type identity, which
// costs less than a cast; a final T can be nothing else, any other T is
// cast (CClassDescription has a derived class).
template <class T, class U>
T* pExactlyOr(U* pObject) noexcept {
  if (!pObject) return nullptr;
  if (typeid(*pObject) == typeid(T)) return static_cast<T*>(pObject);
  if constexpr (std::is_final_v<T>) return nullptr;
  return dynamic_cast<T*>(pObject);
}

// Pushes the empty slot an instance is made in; false, with the stack as
// it was and the error in m_clError, when the stack is full.
bool bPushInstanceSlot(CExecContext* p) noexcept {
  if (p->bPushEmpty(&p->m_clError)) return true;
  p->Pop();  // the refused push
  return false;
}

// The instance made by the selector's constructor with no arguments; the
// stack is left as it was.
CInstance* pConstruct(CExecContext* p, CClassDescription* pClass, int32_t nSelector) noexcept {
  if (!bPushInstanceSlot(p)) return nullptr;
  const uint32_t nIndex = nSelector < 0 ? kConstructorByArguments : uint32_t(nSelector);
  const uint32_t nDepth = p->nStackDepth();
  CInstance* pInstance = pNewInstance(p, pClass, nIndex, 0);
  // pNewInstance pops the empty slot unless it refused before the call.
  if (p->nStackDepth() == nDepth) p->Pop();
  return pInstance;
}

// Builds an instance with the selector's constructor and pushes it. A
// compiled class without a constructor calls nothing: its instance is made
// straight into the slot taken for it.
int nPushConstructed(CExecContext* p, CClassDescription* pClass, int32_t nSelector) noexcept {
  if (!pClass || pClass->m_pConstructor || pNativeCallsOfClass(pClass))
    return nPushInstanceOrRaise(p, pClass ? pConstruct(p, pClass, nSelector) : nullptr);
  if (!bPushInstanceSlot(p)) return p->RaiseFatal();
  const uint32_t nDepth = p->nStackDepth();
  CInstance* pInstance = pNewDefaultInstance(p, pClass, &p->m_clError);
  if (p->nStackDepth() > nDepth) p->PopN(p->nStackDepth() - nDepth);
  if (!pInstance) {
    p->Pop();
    return p->RaiseFatal();
  }
  TakeClassInstance(&p->m_pStackTop[-1], pInstance, p);
  return 1;
}

// The types the running code reads class names with.
IValueTypeContext* pRunTypes(CExecContext* p) noexcept {
  CCodeInstance* pCode = p->m_pCodeInstance ? p->m_pCodeInstance->m_pInstance : nullptr;
  return pCode ? pCode->pTypeContext() : pDefaultTypeContext();
}

}  // namespace

CClassDescription* pProjectClassByName(CExecContext* p, const char16_t* pszName, CXError* pError) noexcept {
  IValueTypeContext* pTypes = pRunTypes(p);
  // A project's types leave the reason of a failed lookup (an unknown class,
  // or one whose element cannot be read) in their pending error.
  auto* pProjectTypes = pExactlyOr<CProjectTypeContext>(pTypes);
  if (pProjectTypes) pProjectTypes->PendingError().Reset();
  IValueTypeDescription* pFound = pTypes && pszName && *pszName ? pTypes->pFindClass(pszName) : nullptr;
  auto* pClass = pExactlyOr<CClassDescription>(pFound);
  if (pClass) return pClass;
  if (pProjectTypes && pProjectTypes->PendingError().bIsError()) {
    if (pError) pError->CopyFrom(pProjectTypes->PendingError());
    pProjectTypes->PendingError().Reset();
  } else {
    SetVmError(pError, kErrClassUnknown, pszName ? pszName : u"");
  }
  return nullptr;
}

CInstance* pNewClassInstance(CExecContext* p, CClassDescription* pClass) noexcept {
  return pConstruct(p, pClass, -1);
}

CInstance* pNewObjectOfClass(CExecContext* p, const char16_t* pszName, int32_t nSelector, CXError* pError) noexcept {
  CClassDescription* pClass = pProjectClassByName(p, pszName, pError);
  if (!pClass) return nullptr;
  CInstance* pInstance = pConstruct(p, pClass, nSelector);
  if (!pInstance && pError != &p->m_clError) {
    // The failure goes to the caller's error alone.
    if (pError) pError->CopyFrom(p->m_clError);
    p->m_clError.Reset();
  }
  return pInstance;
}

int nPushInstanceOrRaise(CExecContext* p, CInstance* pInstance) noexcept {
  if (!pInstance || !p->bPushEmpty(&p->m_clError)) {
    if (pInstance) CInstance::Release(pInstance, 0, nullptr, p);
    return p->RaiseFatal();
  }
  TakeClassInstance(&p->m_pStackTop[-1], pInstance, p);
  return 1;
}

int CreateInstanceByName(CExecContext* p, const char16_t* pszName, int32_t nSelector) noexcept {
  return nPushConstructed(p, pClassByName(p, pszName, &p->m_clError), nSelector);
}

CClassDescription* pClassAtSite(CExecContext* p, const char16_t* pszName) noexcept {
  const IValueTypeContext* pTypes = pRunTypes(p);
  if (CClassDescription* pKept = pKeptClass(pszName, pTypes)) return pKept;
  const uint32_t nChanges = nClassesChanged();
  CClassDescription* pClass = pClassByName(p, pszName, &p->m_clError);
  if (pClass) KeepClass(pszName, pTypes, nChanges, pClass);
  return pClass;
}

int CreateInstanceAtSite(CExecContext* p, const char16_t* pszName, int32_t nSelector) noexcept {
  return CreateInstanceOfClass(p, pClassAtSite(p, pszName), nSelector);
}

CClassDescription* pKeptClassOfOperand(CExecContext* p, uint32_t nName) noexcept {
  if (!p->m_pCodeInstance) return nullptr;
  return pKeptClassAtOperand(*p->m_pCodeInstance->m_pBlock, reinterpret_cast<const char16_t*>(uintptr_t(nName)),
                             pRunTypes(p));
}

int CreateInstanceOfClass(CExecContext* p, CClassDescription* pClass, int32_t nSelector) noexcept {
  return nPushConstructed(p, pClass, nSelector);
}
