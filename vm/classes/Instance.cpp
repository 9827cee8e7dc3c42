#include "vm/classes/Instance.h"

#include <cstdlib>
#include <new>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "vm/classes/ClassDescription.h"
#include "vm/instances/InstanceList.h"
#include "vm/instances/InstanceMembers.h"
#include "vm/instances/InstanceProcedures.h"
#include "vm/startup/SingleThreadMode.h"

namespace {
constexpr uint32_t kErrNoMemory = 1063;
}

CInstance* CInstance::pNew(CClassDescription* description) noexcept {
  const size_t data = kReservedSize + (description ? description->m_nInstanceSize : 0);
  void* block = std::calloc(1, sizeof(CInstance) + data);
  if (!block) return nullptr;
  auto* instance = new (block) CInstance(description);
  if (description) {
    description->AddRef();
    nChangeCount(description->m_nLiveInstances, 1);
  }
  LinkLiveInstance(instance);
  return instance;
}

CInstance* CInstance::pCreate(CClassDescription* description, CExecContext* context, const char16_t* name,
                              CXError* error) noexcept {
  CInstance* instance = pNew(description);
  if (!instance) {
    if (error) error->SetError(VmModuleInfo(), kErrNoMemory);
    return nullptr;
  }
  if (description && !bInitInstanceMembers(description, instance->pDataBase() + description->nDataDisplacement(),
                                            context, 0, name, error)) {
    instance->ReleaseStorage();
    return nullptr;
  }
  return instance;
}

int32_t CInstance::Destroy(CInstance* instance, CExecContext* context) noexcept {
  instance->m_nFlags |= kInstanceDestroying;
  IInstanceProcedures* runner = pInstanceProcedures();
  const int32_t result = runner ? runner->nDestruct(instance, context) : 1;
  if (CClassDescription* description = instance->m_pDescription)
    FreeInstanceMembers(description, instance->pDataBase() + description->nDataDisplacement(), context);
  instance->m_nFlags |= kInstanceDestroyed;
  return result;
}

void CInstance::AddRef() noexcept {
  nChangeCount(m_nStorageCount, 1);
  nChangeCount(m_nObjectCount, 1);
}

void CInstance::AddStorageRef() noexcept { nChangeCount(m_nStorageCount, 1); }

void CInstance::ReleaseStorage() noexcept {
  if (nChangeCount(m_nStorageCount, -1) != 0) return;
  UnlinkLiveInstance(this);
  CClassDescription* description = m_pDescription;
  this->~CInstance();
  std::free(this);
  if (description) {
    nChangeCount(description->m_nLiveInstances, -1);
    description->Release();
  }
}

int32_t CInstance::Release(CInstance* instance, uint32_t flags, void*, CExecContext* context) noexcept {
  if (!instance) return 1;
  bool last = (flags & kReleaseForce) != 0;
  if (!(flags & kReleaseWeak) && nChangeCount(instance->m_nObjectCount, -1) == 0) last = true;
  const int32_t result = last && instance->bDestroyable() ? Destroy(instance, context) : 1;
  instance->ReleaseStorage();
  return result;
}

int32_t CInstance::ReleaseExplicit(CInstance* instance, uint32_t flags, CExecContext* context) noexcept {
  if (!instance) return 1;
  const int32_t result =
      (flags & kReleaseDestroyNow) && instance->bDestroyable() ? Destroy(instance, context) : 1;
  if (!(flags & kReleaseWeak)) nChangeCount(instance->m_nObjectCount, -1);
  instance->ReleaseStorage();
  return result;
}

int32_t CInstance::nCheckValid(CInstance* instance, int32_t, const char16_t*, CXError*) noexcept {
  if (!instance || (instance->m_nFlags & (kInstanceDestroyed | kInstancePlaceholder))) return kInstanceNotUsable;
  return kInstanceUsable;
}
