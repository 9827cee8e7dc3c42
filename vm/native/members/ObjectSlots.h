#pragma once
// Stack slots that stand for a variable object: an element reference (138)
// or a language object (0xfe00).
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/variablemodel/IVariable.h"

// The object of the slot (no reference taken); null for other slots.
inline IVariable* pObjectOfSlot(const CStackEntry& slot) noexcept {
  const bool bObject = slot.nCode() == kSlotVariableRef || slot.nCode() == kSlotValueObject;
  return bObject ? static_cast<IVariable*>(slot.pPointer()) : nullptr;
}

// Pushes the object as a language object that owns the reference given
// with it; false (the object released, error 1058) when the stack is full.
inline bool bPushOwnedObject(CExecContext* p, IVariable* pObject) noexcept {
  if (p->nEnsureStackRoom(1) != 0) {
    pObject->Release();
    return false;
  }
  (p->m_pStackTop++)->SetRaw(kSlotValueObject, &pObject, sizeof pObject, 1);
  return p->bCheckStackEnd(&p->m_clError);
}
