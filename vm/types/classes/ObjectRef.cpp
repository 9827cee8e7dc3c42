#include "vm/types/classes/ObjectRef.h"

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/classes/AutomationHandles.h"
#include "vm/types/state/CurrentExecContext.h"

#include <atomic>

namespace {
constexpr uint32_t kErrNotAnObject = 2418;

std::atomic<const SHeldObjectOps*> gStructureOps{nullptr};
std::atomic<const SHeldObjectOps*> gElementObjectOps{nullptr};

const SHeldObjectOps* pHeldOps(uint32_t kind) noexcept {
  switch (kind) {
    case kRefStructure: return gStructureOps.load(std::memory_order_acquire);
    case kRefElementObject: return gElementObjectOps.load(std::memory_order_acquire);
    default: return nullptr;
  }
}
}  // namespace

void SetHeldObjectOps(uint32_t kind, const SHeldObjectOps* ops) noexcept {
  if (kind == kRefStructure) gStructureOps.store(ops, std::memory_order_release);
  if (kind == kRefElementObject) gElementObjectOps.store(ops, std::memory_order_release);
}

void CObjectRef::SetInstance(CInstance* instance, CMemberTable* table, int32_t mode) noexcept {
  nKind = kRefInstance;
  if (!instance) return;
  pObject = instance;
  if (mode == kRefModeStrong)
    instance->AddRef();
  else if (mode == kRefModeWeak)
    instance->AddStorageRef();
  pDescription = instance->pDescription();
  pMemberTable = table ? table : (pDescription ? &pDescription->MemberTable() : nullptr);
}

// Every counted kind takes here the count that Release gives back, so a copy
// and its original are released independently.
CObjectRef& CObjectRef::Copy(CObjectRef& dst, const CObjectRef& src) noexcept {
  dst = src;
  if (!dst.pObject) return dst;
  switch (dst.nKind) {
    case kRefStructure:
    case kRefElementObject:
      if (const SHeldObjectOps* ops = pHeldOps(dst.nKind)) ops->AddRef(dst.pObject);
      break;
    case kRefInstance: static_cast<CInstance*>(dst.pObject)->AddRef(); break;
    case kRefAutomation:
      if (IAutomationHandles* bridge = pAutomationHandles()) dst.pObject = bridge->pDuplicate(dst.pObject);
      break;
    default: break;
  }
  return dst;
}

int32_t CObjectRef::Release(CExecContext* given) noexcept {
  CExecContext* context = pGetCurrentExecContext(given);
  int32_t result = 1;
  switch (nKind) {
    case kRefStructure:
    case kRefElementObject:
      if (pObject)
        if (const SHeldObjectOps* ops = pHeldOps(nKind)) ops->Release(pObject, context);
      break;
    case kRefInstance:
      result = CInstance::Release(static_cast<CInstance*>(pObject), 0, nullptr, context);
      break;
    case kRefAutomation:
      if (pObject)
        if (IAutomationHandles* bridge = pAutomationHandles()) bridge->ReleaseHandle(pObject);
      break;
    default: break;
  }
  *this = CObjectRef();
  return result;
}

int32_t CObjectRef::nCheckValid(CXError* error) const noexcept {
  switch (nKind) {
    case kRefStructData:
    case kRefRecordData: return 1;
    case kRefInstance:
      return CInstance::nCheckValid(static_cast<CInstance*>(pObject), 0, nullptr, error) == kInstanceUsable ? 1 : 0;
    default: {
      const SHeldObjectOps* ops = pHeldOps(nKind);
      if (ops && ops->nCheckValid) return ops->nCheckValid(pObject, error);
      if (error) error->SetError(VmModuleInfo(), kErrNotAnObject);
      return 0;
    }
  }
}

void* CObjectRef::pGetData() const noexcept {
  switch (nKind) {
    case kRefStructData:
    case kRefRecordData: return pObject;
    case kRefInstance: return pObject ? static_cast<CInstance*>(pObject)->pDataBase() : nullptr;
    default: {
      const SHeldObjectOps* ops = pHeldOps(nKind);
      return pObject && ops && ops->pData ? ops->pData(pObject) : nullptr;
    }
  }
}
