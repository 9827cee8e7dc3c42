/*
 * Puts the owner at a zero-based index of an instance's owner list into the caller's stack entry;
 * each refusal returns false before the entry is touched, with an error set if an error object was
 * given.
 */
#include "vm/instances/ComposedOwners.h"

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "vm/classes/Instance.h"
#include "vm/classes/ObjectRef.h"
#include "vm/instances/InstanceEntry.h"
#include "vm/instances/InstanceExtensions.h"

namespace {

constexpr uint32_t kErrOwnerIndex = 2304;
constexpr uint32_t kErrNoOwner = 2430;
constexpr uint32_t kErrSeveralOwners = 2431;

void SetError(CXError* error, uint32_t number) noexcept {
  if (error) error->SetError(VmModuleInfo(), number);
}

}  // namespace

bool bPushComposed(const CObjectRef& ref, int32_t index, int32_t mode, CStackEntry* entry, CXError* error) noexcept {
  auto* instance = ref.nKind == kRefInstance ? static_cast<CInstance*>(ref.pObject) : nullptr;
  CInstanceExtensions* extensions = instance ? instance->pExtensions() : nullptr;
  if (!extensions || extensions->Owners().empty()) {
    SetError(error, kErrNoOwner);
    return false;
  }
  const auto& owners = extensions->Owners();
  const auto count = int32_t(owners.size());
  if (index < 0 || index >= count) {
    // The index is reported counting from 1: with three owners, index 3 passes 1, 3 and 4.
    if (error) error->SetError(VmModuleInfo(), kErrOwnerIndex, 1, count, index + 1);
    return false;
  }
  // Tested after the range, so with two owners index 5 gets the index error even in this mode.
  if (mode == kComposedSingle && count > 1) {
    SetError(error, kErrSeveralOwners);
    return false;
  }
  SetInstanceEntry(entry, owners[size_t(index)], nullptr);
  return true;
}
