#include "vm/interpreter/slots/ObjectHolder.h"

#include <atomic>

#include "vm/types/classes/Instance.h"

namespace {

constexpr uint32_t kKinds = 42;
std::atomic<ObjectHolderRelease> gReleases[kKinds];

}  // namespace

void RegisterObjectHolderRelease(uint32_t nKind, ObjectHolderRelease pfnRelease) noexcept {
  if (nKind < kKinds) gReleases[nKind].store(pfnRelease);
}

ObjectHolderRelease pfnObjectHolderRelease(uint32_t nKind) noexcept {
  return nKind < kKinds ? gReleases[nKind].load() : nullptr;
}

int ReleaseObjectHolder(SObjectHolder& holder, CExecContext* pContext) noexcept {
  int nAnswer = 1;
  if (holder.nKind < kKinds && holder.nKind != kHolderStructure && holder.pObject) {
    if (ObjectHolderRelease pfn = gReleases[holder.nKind].load()) {
      const int nReleased = pfn(holder, pContext);
      if (holder.nKind == kHolderClassInstance) nAnswer = nReleased;
    }
  }
  holder = SObjectHolder{};
  return nAnswer;
}

void TakeObjectReference(SObjectHolder& object) noexcept {
  if (object.nKind == kHolderClassInstance && object.pObject) static_cast<CInstance*>(object.pObject)->AddRef();
}

void GiveObjectReference(SObjectHolder& object, CExecContext* pContext) noexcept {
  if (object.nKind == kHolderClassInstance && object.pObject)
    CInstance::Release(static_cast<CInstance*>(object.pObject), 0, nullptr, pContext);
  object = SObjectHolder{};
}
