/*
 * Lets stack slots share and release a counted type object through two callbacks, registered
 * during static initialisation. Both go through the accessor that checks the slot's kind, so a
 * null object changes no count.
 */
#include "vm/interpreter/slots/TypeObjects.h"

#include "vm/types/state/StackEntry.h"

namespace {

void ReleaseTypeObject(CStackEntry* pEntry, CExecContext*) noexcept {
  if (CTypeObject* pObject = pTypeObjectOf(*pEntry)) pObject->Release();
  // With the pointer nulled, a second release finds no object to drop.
  pEntry->Put<void*>(nullptr);
}
void AddRefTypeObject(CStackEntry* pEntry) noexcept {
  if (CTypeObject* pObject = pTypeObjectOf(*pEntry)) pObject->AddRef();
}

const SStackObjectKind kTypeObjectSlot = {ReleaseTypeObject, AddRefTypeObject, nullptr};

[[maybe_unused]] const bool gbRegistered = (RegisterStackObjectKind(kSlotTypeObject, &kTypeObjectSlot), true);

}  // namespace

void SetTypeObject(CStackEntry* pSlot, CTypeObject* pObject) noexcept {
  pSlot->SetRaw(kSlotTypeObject, &pObject, sizeof pObject, 1);
}

CTypeObject* pTypeObjectOf(const CStackEntry& slot) noexcept {
  return slot.nKind() == kSlotTypeObject ? static_cast<CTypeObject*>(slot.pPointer()) : nullptr;
}
