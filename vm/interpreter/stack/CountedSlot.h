#pragma once
// A slot given a counted object to own: one more reference when the object
// is not null.
#include <cstdint>

#include "vm/types/state/StackEntry.h"

template <class T>
void HoldCounted(CStackEntry* pSlot, uint16_t nCode, T* pObject) noexcept {
  if (pObject) pObject->AddRef();
  pSlot->SetRaw(nCode, &pObject, sizeof pObject, 1);
}
