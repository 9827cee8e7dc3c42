#include "vm/classes/Instance.h"

#include <cstdlib>
#include <new>

#include "vm/classes/ClassDescription.h"
#include "vm/startup/SingleThreadMode.h"

CInstance* CInstance::pNew(CClassDescription* description) noexcept {
  const size_t data = kReservedSize + (description ? description->m_nInstanceSize : 0);
  void* block = std::calloc(1, sizeof(CInstance) + data);
  if (!block) return nullptr;
  auto* instance = new (block) CInstance(description);
  if (description) {
    description->AddRef();
    nChangeCount(description->m_nLiveInstances, 1);
  }
  return instance;
}

void CInstance::AddRef() noexcept {
  nChangeCount(m_nStorageCount, 1);
  nChangeCount(m_nObjectCount, 1);
}

void CInstance::AddStorageRef() noexcept { nChangeCount(m_nStorageCount, 1); }

void CInstance::ReleaseStorage() noexcept {
  if (nChangeCount(m_nStorageCount, -1) != 0) return;
  CClassDescription* description = m_pDescription;
  this->~CInstance();
  std::free(this);
  if (description) {
    nChangeCount(description->m_nLiveInstances, -1);
    description->Release();
  }
}

int32_t CInstance::Release(CInstance* instance, uint32_t flags, void*, CExecContext*) noexcept {
  if (!instance) return 1;
  bool last = (flags & kReleaseForce) != 0;
  if (!(flags & kReleaseWeak) && nChangeCount(instance->m_nObjectCount, -1) == 0) last = true;
  if (last && !(instance->m_nFlags & (kInstanceDestroying | kInstanceDestroyed | kInstancePlaceholder)))
    instance->m_nFlags |= kInstanceDestroyed;
  instance->ReleaseStorage();
  return 1;
}

int32_t CInstance::nCheckValid(CInstance* instance, int32_t, const char16_t*, CXError*) noexcept {
  if (!instance || (instance->m_nFlags & (kInstanceDestroyed | kInstancePlaceholder))) return kInstanceNotUsable;
  return kInstanceUsable;
}
