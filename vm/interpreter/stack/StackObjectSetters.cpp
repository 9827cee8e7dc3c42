// Slot builders of the objects that instance creation and the array
// services hand to the evaluation stack.
#include "vm/types/state/StackEntry.h"
#include "vm/types/instances/InstanceEntry.h"
#include "vm/variables/arrays/Array.h"

void CStackEntry::SetObject(CInstance* pInstance) noexcept {
  SetInstanceEntry(this, pInstance, nullptr, kSlotInstanceReference);
}

void CStackEntry::SetDynamicArray(void* pData) noexcept {
  SetEmpty();
  if (auto* pArray = static_cast<CArray*>(pData))
    pArray->StoreInStackEntry(this);
  else
    SetRaw(kVtDynamicArray, &pData, sizeof pData, 1);
}
