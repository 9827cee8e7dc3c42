#include "vm/variables/model/StructureSlotOwner.h"

#include "vm/Source/StackEntry.h"
#include "vm/types/classes/ObjectRef.h"
#include "vm/types/valuetypes/ValueType.h"

namespace {

constexpr size_t kOwnerWord = sizeof(void*);
constexpr size_t kOwnerKindWord = 2 * sizeof(void*);

bool bKeptKind(uint32_t nKind) noexcept { return nKind == kRefInstance || nKind == kRefStructure; }

// The owner the slot keeps; an empty reference when it keeps none.
CObjectRef SlotOwner(const CStackEntry& slot) noexcept {
  CObjectRef owner;
  const auto nKind = slot.Get<uint32_t>(kOwnerKindWord);
  auto* pObject = slot.Get<void*>(kOwnerWord);
  if (bKeptKind(nKind) && pObject) {
    owner.nKind = nKind;
    owner.pObject = pObject;
  }
  return owner;
}

void ReleaseSlotOwner(CStackEntry* pSlot, CExecContext* pContext) noexcept {
  CObjectRef owner = SlotOwner(*pSlot);
  pSlot->Put<void*>(nullptr, kOwnerWord);
  pSlot->Put<uint32_t>(0, kOwnerKindWord);
  owner.Release(pContext);
}

void AddRefSlotOwner(CStackEntry* pSlot) noexcept {
  CObjectRef copy;
  CObjectRef::Copy(copy, SlotOwner(*pSlot));  // the slot's copy of the count
}

const SStackObjectKind kStructureSlot = {ReleaseSlotOwner, AddRefSlotOwner, nullptr};

[[maybe_unused]] const bool gbStructureSlotRegistered =
    (RegisterStackObjectKind(kVtStructure, &kStructureSlot), true);

}  // namespace

void KeepStructureSlotOwner(CStackEntry* pSlot, const CObjectRef& owner) noexcept {
  if (!bKeptKind(owner.nKind) || !owner.pObject) return;
  CObjectRef kept;
  CObjectRef::Copy(kept, owner);
  pSlot->Put(kept.pObject, kOwnerWord);
  pSlot->Put(kept.nKind, kOwnerKindWord);
}

bool bStructureSlotKeepsOwner(const CStackEntry& slot) noexcept {
  return slot.nKind() == kVtStructure && SlotOwner(slot).pObject;
}
