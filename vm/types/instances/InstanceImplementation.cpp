#include "vm/types/instances/InstanceImplementation.h"

#include "common/errors/CXError.h"
#include "platform/CriticalSection.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/InstanceExtensions.h"
#include "vm/interpreter/context/ExecContext.h"

namespace {

// Held while an implementation's site is looked up or registered, so one
// implementation never gets two instances.
platform::CriticalSection& RegistryLock() noexcept {
  static platform::CriticalSection lock;
  return lock;
}

class CRegistryLock {
 public:
  CRegistryLock() noexcept { RegistryLock().Enter(); }
  ~CRegistryLock() { RegistryLock().Leave(); }
  CRegistryLock(const CRegistryLock&) = delete;
  CRegistryLock& operator=(const CRegistryLock&) = delete;
};

// Registers the site and keeps the implementation and its words.
bool bAttach(CInstance* instance, IInstanceImplementation* implementation, bool weak) noexcept {
  CInstanceExtensions* extensions = instance->Extensions();
  if (!extensions) return false;
  if (!weak) implementation->AddRef();
  extensions->bImplementationWeak = weak;
  implementation->RegisterSite(&extensions->site, 1);
  extensions->pImplementation = implementation;
  extensions->anImplementationWords[0] = implementation->nFirstWord();
  extensions->anImplementationWords[1] = implementation->nSecondWord();
  return true;
}

CInstance* pNewFor(CClassDescription* description, IInstanceImplementation* implementation, bool weak) noexcept {
  CInstance* instance = CInstance::pNew(description);
  if (!instance) return nullptr;
  if (bAttach(instance, implementation, weak)) return instance;
  CInstance::Release(instance, 0, nullptr, nullptr);
  return nullptr;
}

}  // namespace

CInstance* CInstance::pCreateFor(CClassDescription* description, IInstanceImplementation* implementation) noexcept {
  if (!implementation) return nullptr;
  CRegistryLock hold;
  return pNewFor(description, implementation, false);
}

CInstance* CInstance::pFromImplementation(IInstanceImplementation* implementation, bool takeReference) noexcept {
  if (!implementation) return nullptr;
  CRegistryLock hold;
  if (IInstanceSite* site = implementation->pRegisteredSite()) {
    // Only instances register sites with implementations.
    CInstance* instance = static_cast<CInstanceSite*>(site)->pInstance();
    CInstanceExtensions* extensions = instance->pExtensions();
    if (extensions && extensions->bImplementationWeak && takeReference) {
      // The count nobody held becomes the caller's.
      extensions->bImplementationWeak = false;
      implementation->AddRef();
      return instance;
    }
    // An instance whose last count went is being destroyed and is losing
    // the implementation: the caller gets a new one, which takes the site over.
    // The storage count comes first, as in AddRef: the other holders may let
    // theirs go before this call returns.
    instance->AddStorageRef();
    int32_t refs = instance->m_nRefs.load(std::memory_order_acquire);
    while (refs > 0)
      if (instance->m_nRefs.compare_exchange_weak(refs, refs + 1, std::memory_order_acq_rel)) return instance;
    // The dying instance keeps its own storage count until it leaves the site.
    instance->ReleaseStorage();
  }
  IImplementationClass* cls = implementation->pClass();
  return pNewFor(cls ? cls->pDescription() : nullptr, implementation, !takeReference);
}

IInstanceImplementation* CInstance::pImplementation() const noexcept {
  CInstanceExtensions* extensions = pExtensions();
  return extensions ? extensions->pImplementation : nullptr;
}

void CInstance::DetachImplementation(CExecContext* context) noexcept {
  CInstanceExtensions* extensions = pExtensions();
  IInstanceImplementation* implementation = extensions ? extensions->pImplementation : nullptr;
  if (!implementation) return;
  {
    CRegistryLock hold;
    // A new instance may have taken the site over while this one was dying.
    if (implementation->pRegisteredSite() == &extensions->site) implementation->RegisterSite(nullptr, 0);
    extensions->pImplementation = nullptr;
    extensions->anImplementationWords[0] = extensions->anImplementationWords[1] = 0;
  }
  // A weak instance holds no reference to give back.
  if (extensions->bImplementationWeak) return;
  if (implementation->nInterfaceVersion() > 11) {
    SImplementationCallBlock block;
    block.pContext = context;
    implementation->ReleaseWith(&block);
  } else {
    implementation->Release();
  }
}

void CInstance::ClearChanged(CExecContext* context) noexcept {
  CInstanceExtensions* extensions = pExtensions();
  if (!extensions) return;
  extensions->bChanged = false;
  IInstanceImplementation* implementation = extensions->pImplementation;
  if (!implementation || implementation->nInterfaceVersion() < 8) return;
  SImplementationCallBlock block;
  block.pContext = context;
  implementation->ChangedCleared(&block);
}

void CInstanceSite::ImplementationGone() noexcept {
  CInstanceExtensions* extensions = m_pInstance->pExtensions();
  bool weak = false;
  {
    CRegistryLock hold;
    extensions->pImplementation = nullptr;
    extensions->anImplementationWords[0] = extensions->anImplementationWords[1] = 0;
    weak = extensions->bImplementationWeak;
  }
  if (weak) CInstance::Release(m_pInstance, 0, nullptr, nullptr);
}

void CInstanceSite::SetChanged() noexcept { m_pInstance->pExtensions()->bChanged = true; }

// The failure carries the position of the context's running code: the
// offset reached in its byte code and its line (-1 when the code has no line
// there); 0 and -1 without running code.
void CInstanceSite::RecordFailure(CExecContext* context, uint32_t option, const CXError& error) noexcept {
  int32_t offset = 0, line = -1;
  if (context) context->RunningPosition(&offset, &line);
  m_pInstance->RecordFailure(option, error, offset, line);
}

const CXError* CInstanceSite::pFailure() noexcept { return m_pInstance->pExtensions()->pFailure; }

IInstanceImplementation* CInstanceSite::pImplementationFor(const void* requester, CXError* error) noexcept {
  IInstanceImplementation* implementation = m_pInstance->pImplementation();
  IImplementationClass* cls = implementation ? implementation->pClass() : nullptr;
  if (!cls || !cls->bAccepts(requester) || m_pInstance->bFailed(0, nullptr, error)) return nullptr;
  return implementation;
}

void CInstanceSite::DropFailure() noexcept { m_pInstance->DropFailure(); }

IElement* CInstance::pGetElement() noexcept {
  IInstanceImplementation* implementation = pImplementation();
  return implementation ? implementation->pElement() : nullptr;
}
