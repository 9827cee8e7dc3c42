/*
 * Fills, copies, checks and empties the four-word object references. The kind word tells which
 * class the untyped object pointer may be cast to, so the two must change together. Release ends
 * by resetting all four words, so a second Release finds the empty kind, touches no object and
 * answers 1.
 */
#include "vm/classes/ObjectRef.h"

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "vm/classes/ClassDescription.h"
#include "vm/classes/Instance.h"
#include "vm/native/AutomationHandles.h"
#include "vm/startup/CurrentExecContext.h"
#include "vm/storage/ElementObject.h"
#include "vm/storage/StructInstance.h"

namespace {
constexpr uint32_t kErrNotAnObject = 2418;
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
  // A given table lets the object be seen through a base's type. Without one the dynamic type's
  // own table is used, or null when the instance has no description.
  pMemberTable = table ? table : (pDescription ? &pDescription->MemberTable() : nullptr);
}

void CObjectRef::SetStructure(CStructInstance* structure) noexcept {
  nKind = kRefStructure;
  if (!structure) return;
  pObject = structure;
  structure->AddRef();
  pDescription = structure->pDescription();
  pMemberTable = pDescription ? &pDescription->MemberTable() : nullptr;
}

// Every counted kind takes here the count that Release gives back, so a copy
// and its original are released independently.
CObjectRef& CObjectRef::Copy(CObjectRef& dst, const CObjectRef& src) noexcept {
  // The old words of dst are overwritten without a release, so dst must not hold a count at this
  // point.
  dst = src;
  if (!dst.pObject) return dst;
  switch (dst.nKind) {
    case kRefStructure: static_cast<CStructInstance*>(dst.pObject)->AddRef(); break;
    case kRefInstance: static_cast<CInstance*>(dst.pObject)->AddRef(); break;
    case kRefElementObject: static_cast<CElementObject*>(dst.pObject)->AddRef(); break;
    case kRefAutomation:
      // A handle is duplicated instead of counted, so the copy may carry a different pointer from
      // its source.
      if (IAutomationHandles* bridge = pAutomationHandles()) dst.pObject = bridge->pDuplicate(dst.pObject);
      break;
    default: break;
  }
  return dst;
}

int32_t CObjectRef::Release(CExecContext* given) noexcept {
  // Settled before the switch because the structure, instance and element releases all receive it.
  CExecContext* context = pGetCurrentExecContext(given);
  int32_t result = 1;
  switch (nKind) {
    case kRefStructure:
      if (pObject) ReleaseStructureInstance(static_cast<CStructInstance*>(pObject), context);
      break;
    case kRefInstance:
      result = CInstance::Release(static_cast<CInstance*>(pObject), 0, nullptr, context);
      break;
    case kRefElementObject:
      if (pObject) ReleaseElementObject(static_cast<CElementObject*>(pObject), context);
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
    // Raw data has no count or state to ask about, so the answer is 1 without a look at the
    // pointer.
    case kRefStructData:
    case kRefRecordData: return 1;
    case kRefStructure:
      return nCheckStructureValid(static_cast<CStructInstance*>(pObject), 0, nullptr, error) == 3 ? 1 : 0;
    case kRefInstance:
      return CInstance::nCheckValid(static_cast<CInstance*>(pObject), 0, nullptr, error) == kInstanceUsable ? 1 : 0;
    // Empty, element object and automation references all end here with error 2418, even when they
    // hold an object.
    default:
      if (error) error->SetError(VmModuleInfo(), kErrNotAnObject);
      return 0;
  }
}

void* CObjectRef::pGetData() const noexcept {
  switch (nKind) {
    case kRefStructData:
    case kRefRecordData: return pObject;
    case kRefStructure: return pObject ? static_cast<CStructInstance*>(pObject)->pData() : nullptr;
    case kRefInstance: return pObject ? static_cast<CInstance*>(pObject)->pDataBase() : nullptr;
    default: return nullptr;
  }
}
