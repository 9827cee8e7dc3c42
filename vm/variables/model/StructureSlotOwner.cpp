#include "vm/variables/model/StructureSlotOwner.h"

#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/MemberScope.h"
#include "vm/types/classes/ObjectRef.h"
#include "vm/types/operators/StackOperators.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/variables/arrays/StructRef.h"

namespace {

constexpr size_t kOwnerWord = sizeof(void*);
constexpr size_t kOwnerKindWord = 2 * sizeof(void*);
// The kind word of a slot that keeps a structure reference on its own data.
constexpr uint32_t kKeptReference = 13;

bool bKeptKind(uint32_t nKind) noexcept { return nKind == kRefInstance || nKind == kRefStructure; }

// The owner the slot keeps; an empty reference when it keeps none (or keeps
// a structure reference).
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

CStructRef* pSlotReference(const CStackEntry& slot) noexcept {
  return slot.Get<uint32_t>(kOwnerKindWord) == kKeptReference ? slot.Get<CStructRef*>(kOwnerWord) : nullptr;
}

void ReleaseSlotOwner(CStackEntry* pSlot, CExecContext* pContext) noexcept {
  CObjectRef owner = SlotOwner(*pSlot);
  CStructRef* pReference = pSlotReference(*pSlot);
  pSlot->Put<void*>(nullptr, kOwnerWord);
  pSlot->Put<uint32_t>(0, kOwnerKindWord);
  owner.Release(pContext);
  if (pReference) pReference->Release(pContext);
}

void AddRefSlotOwner(CStackEntry* pSlot) noexcept {
  CObjectRef copy;
  CObjectRef::Copy(copy, SlotOwner(*pSlot));  // the slot's copy of the count
  if (CStructRef* pReference = pSlotReference(*pSlot)) pReference->AddRef();
}

const SStackObjectKind kStructureSlot = {ReleaseSlotOwner, AddRefSlotOwner, nullptr};

// A structure operand's data: a structure reference slot's block (none for
// a null reference), else where the inline slot's data is now.
void* pStructureOperandData(const CStackEntry& slot) noexcept {
  if (slot.nKind() != kVtDynamicStructure) return pStructureSlotData(slot);
  const auto* pReference = static_cast<const CStructRef*>(slot.pPointer());
  return pReference ? pReference->pData() : nullptr;
}

// The comparison of structures finds each operand's data where it is now.
[[maybe_unused]] const bool gbStructureSlotRegistered =
    (RegisterStackObjectKind(kVtStructure, &kStructureSlot), SetStructureSlotDataReader(pStructureOperandData), true);

}  // namespace

void KeepStructureSlotOwner(CStackEntry* pSlot, const CObjectRef& owner) noexcept {
  if (!bKeptKind(owner.nKind) || !owner.pObject) return;
  CObjectRef kept;
  CObjectRef::Copy(kept, owner);
  pSlot->Put(kept.pObject, kOwnerWord);
  pSlot->Put(kept.nKind, kOwnerKindWord);
}

bool bKeepStructureSlotReference(CStackEntry* pSlot) noexcept {
  CStructRef* pReference = CStructRef::pFind(static_cast<uint8_t*>(pSlot->pPointer()),
                                             static_cast<CMemberScope*>(pSlot->m_type.pDescription()));
  if (!pReference) return false;
  pSlot->Put(pReference, kOwnerWord);
  pSlot->Put(kKeptReference, kOwnerKindWord);
  return true;
}

bool bKeepAsOuterSlot(CStackEntry* pSlot, const CStackEntry& outer) noexcept {
  if (pSlot->nKind() != kVtStructure || bStructureSlotKeepsOwner(*pSlot)) return true;
  if (outer.nKind() == kVtDynamicStructure || pStructureSlotReference(outer)) return bKeepStructureSlotReference(pSlot);
  if (outer.nKind() == kVtStructure) KeepStructureSlotOwner(pSlot, SlotOwner(outer));
  return true;
}

bool bStructureSlotKeepsOwner(const CStackEntry& slot) noexcept {
  return slot.nKind() == kVtStructure && (SlotOwner(slot).pObject || pSlotReference(slot));
}

CStructRef* pStructureSlotReference(const CStackEntry& slot) noexcept {
  return slot.nKind() == kVtStructure ? pSlotReference(slot) : nullptr;
}

void* pStructureSlotData(const CStackEntry& slot) noexcept {
  const CStructRef* pReference = pStructureSlotReference(slot);
  return pReference ? pReference->pData() : slot.pPointer();
}
