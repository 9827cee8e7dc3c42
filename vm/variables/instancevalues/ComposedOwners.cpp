/*
 * Reads the owner list kept in an instance's extensions and hands it out in two ways, as one stack
 * entry or as an array of weak slots. The extensions may be absent, which counts as having no
 * owners: an error when one owner is asked for, but an empty result for the array.
 */
#include "vm/variables/instancevalues/ComposedOwners.h"

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "vm/variables/arrays/Array.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/classes/ObjectRef.h"
#include "vm/types/instances/InstanceEntry.h"
#include "vm/types/instances/InstanceExtensions.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/types/values/OperatorErrors.h"

namespace {

constexpr uint32_t kErrOwnerIndex = 2304;
constexpr uint32_t kErrNoOwner = 2430;
constexpr uint32_t kErrSeveralOwners = 2431;

void SetError(CXError* error, uint32_t number) noexcept {
  if (error) error->SetError(VmModuleInfo(), number);
}

}  // namespace

bool bPushComposed(const CObjectRef& ref, int32_t index, int32_t mode, CStackEntry* entry, CXError* error) noexcept {
  // A reference of another kind and a null object both end as a null instance, and so as the
  // no-owner error.
  auto* instance = ref.nKind == kRefInstance ? static_cast<CInstance*>(ref.pObject) : nullptr;
  CInstanceExtensions* extensions = instance ? instance->pExtensions() : nullptr;
  if (!extensions || extensions->Owners().empty()) {
    SetError(error, kErrNoOwner);
    return false;
  }
  const auto& owners = extensions->Owners();
  const auto count = int32_t(owners.size());
  if (index < 0 || index >= count) {
    // The message gets a 1-based position: index 3 with 2 owners reports 1, 2 and 4.
    if (error) error->SetError(VmModuleInfo(), kErrOwnerIndex, 1, count, index + 1);
    return false;
  }
  // The range check came first, so a bad index is reported as such even when there are several
  // owners.
  if (mode == kComposedSingle && count > 1) {
    SetError(error, kErrSeveralOwners);
    return false;
  }
  SetInstanceEntry(entry, owners[size_t(index)], nullptr);
  return true;
}

CArray* pGetComposedArray(const CObjectRef& ref, CExecContext* context, CXError* error) noexcept {
  // Null without an error here means the reference is no instance; the later null returns come
  // from failed array work.
  if (ref.nKind != kRefInstance || !ref.pObject) return nullptr;
  CInstanceExtensions* extensions = static_cast<CInstance*>(ref.pObject)->pExtensions();
  CArray* array = pNewArray(kArrayWorkingCopy, CValueType(kVtAnyClass, 0));
  if (!array) {
    SetError(error, kErrNoMemory);
    return nullptr;
  }
  // The array was made before this test so that an instance without owners still gets one, just
  // without dimensions.
  if (!extensions || extensions->Owners().empty()) return array;
  const auto& owners = extensions->Owners();
  const int32_t count = int32_t(owners.size());
  if (!array->bInitDimensions(1, &count, kArrayWorkingCopy, nullptr, context, error)) {
    // The array is still held only here, so its one reference is given back before failing.
    array->Release(context);
    return nullptr;
  }
  for (int32_t i = 0; i < count; ++i) {
    CInstance* owner = owners[size_t(i)];
    CClassDescription* description = owner->pDescription();
    CObjectSlot slot(array->pElementAtLinear(uint32_t(i)));
    // The slot is marked weak before it receives the owner, so it is never a strong slot holding
    // one.
    slot.SetFlags(kSlotWeak);
    // An owner without a description is stored with a null member table.
    slot.bAssignUnchecked(owner, description ? &description->MemberTable() : nullptr, context);
  }
  return array;
}
