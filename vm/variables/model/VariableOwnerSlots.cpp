// The variable family's slots that reach beyond the value: the owner (its
// context and the forwarded operations), the class instance a reference
// holds, the automation proxy, the external interface, the type registry's
// companion and the native object of code 32.
#include <atomic>

#include "common/component/ComponentGlue.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/types/state/CurrentExecContext.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/variables/model/ElementExternal.h"
#include "vm/variables/model/HeldObjects.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/variables/model/VariableProxy.h"

namespace {

// Both pointers are stored with release and loaded with acquire order, so a thread that sees a
// pointer also sees what was written before it was installed. No reference is taken on the
// registry: whoever installs it must keep it alive while variables may still ask.
std::atomic<PFN_CreateVariableProxy> gpfnCreateProxy{nullptr};
std::atomic<ITypeRegistry*> gpTypeRegistry{nullptr};

}  // namespace

void SetVariableTypeRegistry(ITypeRegistry* pRegistry) noexcept {
  gpTypeRegistry.store(pRegistry, std::memory_order_release);
}

void SetVariableProxyFactory(PFN_CreateVariableProxy pfnCreate) noexcept {
  gpfnCreateProxy.store(pfnCreate, std::memory_order_release);
}

PFN_CreateVariableProxy pVariableProxyFactory() noexcept { return gpfnCreateProxy.load(std::memory_order_acquire); }

// The parent's context comes first; a parent that has none is treated like no parent, and the
// current context is used.
CExecContext* CVariable::pGetExecutionContextOf() noexcept {
  CExecContext* pOwned = m_pParent ? m_pParent->pOwnerExecContext() : nullptr;
  return pOwned ? pOwned : pGetCurrentExecContext(nullptr);
}

intptr_t CVariable::nParentOperationA(void* pA, void* pB) noexcept { return m_pParent ? m_pParent->nForwardFirst(pA, pB) : 0; }

intptr_t CVariable::nParentOperationB(void* pA, void* pB) noexcept {
  return m_pParent ? m_pParent->nForwardSecond(pA, pB) : 0;
}

int32_t CVariable::nGetObjectState(void** ppObject, CExecContext*) noexcept {
  *ppObject = nullptr;
  // Only the value itself can hold an instance here: a property, another base code or absent
  // storage gives state 0 with a null object.
  if (m_nProperty != -1 || nBaseCode() != 37 || !m_pStorage) return 0;
  CInstance* pInstance = CObjectSlot(m_pStorage).pInstance();
  *ppObject = pInstance;
  if (!pInstance) return 2;
  // Destroyed is tested before placeholder, so an instance with both flags gives 5. The pointer is
  // returned in those states too, without an added reference, unlike in pGetObjectRef.
  if (pInstance->nFlags() & kInstanceDestroyed) return 5;
  if (pInstance->nFlags() & kInstancePlaceholder) return 4;
  return 3;
}

void* CVariable::pGetObjectRef(CExecContext*, void*) noexcept {
  CInstance* pInstance = pGetObject();
  if (pInstance) pInstance->AddRef();
  return pInstance;
}

IVariableProxy* CVariable::pProxy() noexcept {
  if (IVariableProxy* pKept = m_pProxy.load(std::memory_order_acquire)) return pKept;
  PFN_CreateVariableProxy pfnCreate = pVariableProxyFactory();
  IVariableProxy* pMade = pfnCreate ? pfnCreate(this) : nullptr;
  if (!pMade) return nullptr;
  // Two threads may ask at once: the first proxy stored is kept.
  IVariableProxy* pExpected = nullptr;
  // When another thread was first, the exchange puts that thread's proxy in pExpected. The one
  // made here is then released and the stored one returned, so both callers get the same proxy.
  if (m_pProxy.compare_exchange_strong(pExpected, pMade, std::memory_order_acq_rel)) return pMade;
  pMade->Release();
  return pExpected;
}

IVariableProxy* CVariable::pGetValueProxy() noexcept { return pProxy(); }

void* CVariable::pGetAutomationProxy() noexcept {
  if (m_nProperty != -1) return nullptr;
  IVariableProxy* pKept = pProxy();
  if (!pKept) return nullptr;
  // pGetInterface adds no reference, so this one is the caller's, counted on the proxy and not on
  // the variable.
  pKept->AddRef();
  return pKept->pGetInterface();
}

IElementExternal* CVariable::pGetExternal(CExecContext* pContext) noexcept {
  return IElementExternal::pCreate(this, pContext, true);
}

// The companion is looked up on the first request and kept in m_pAttached with its own reference.
// A failed lookup is not remembered, so a registry installed later is still found.
int32_t CVariable::nQueryTypeRegistry() noexcept {
  if (m_nProperty != -1) return 0;
  if (!m_pAttached) {
    ITypeRegistry* pRegistry = gpTypeRegistry.load(std::memory_order_acquire);
    auto* pCompanion =
        pRegistry ? static_cast<ITypeCompanion*>(pRegistry->Companion(static_cast<IVariableValue*>(this))) : nullptr;
    if (!pCompanion) return 0;
    pCompanion->AddRef();
    m_pAttached = pCompanion;
  }
  return int32_t(m_pAttached->nValue());
}

void* CVariable::pGetCode32Object() noexcept {
  if (m_nProperty != -1 || LowType(m_type.nCode()) != kCodeNativeObject) return nullptr;
  auto* pObject = LoadStorage<IHeldObject*>(m_pStorage);
  // The caller gets its own reference and must release it; null storage content gives null.
  if (pObject) pObject->AddRef();
  return pObject;
}
