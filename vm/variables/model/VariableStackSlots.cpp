// Evaluation-stack slots that hold a variable (109) or a reference to one
// (138): the slot's first word is the variable object (a plain variable, or
// any other, such as a collection member reference), with one reference
// that clearing the slot drops; resolving the slot reads the object's value.
#include "vm/types/variablemodel/Variable.h"

namespace {

IVariable* pSlotVariable(const CStackEntry& entry) { return static_cast<IVariable*>(entry.pPointer()); }

void ReleaseSlotVariable(CStackEntry* pEntry, CExecContext*) noexcept {
  if (IVariable* pVariable = pSlotVariable(*pEntry)) pVariable->Release();
  pEntry->Put<void*>(nullptr);
}

void AddRefSlotVariable(CStackEntry* pEntry) noexcept {
  if (IVariable* pVariable = pSlotVariable(*pEntry)) pVariable->AddRef();
}

// The slot becomes the variable's value; on failure it keeps the variable.
// An object that reads as itself (a collection member reference) is already
// a value: the slot stays, so resolving ends instead of repeating forever.
int nReadSlotVariable(CStackEntry* pEntry, uint32_t, CExecContext* pContext, CXError* pError) noexcept {
  IVariable* pVariable = pSlotVariable(*pEntry);
  CStackEntry value;
  value.SetEmpty();
  if (pVariable && !pVariable->bGetPropriete(&value, pContext, pError, 0)) return 0;
  if (pVariable && value.nKind() == kSlotVariable && pSlotVariable(value) == pVariable) {
    value.Clear(pContext);
    return 1;
  }
  pEntry->Clear(pContext);
  pEntry->Move(value);
  return 2;
}

const SStackObjectKind kVariableSlot = {ReleaseSlotVariable, AddRefSlotVariable, nReadSlotVariable};

[[maybe_unused]] const bool gbSlotsRegistered = (RegisterStackObjectKind(kSlotVariable, &kVariableSlot),
                                                 RegisterStackObjectKind(kSlotVariableRef, &kVariableSlot), true);

}  // namespace

void SetVariableSlot(CStackEntry* pEntry, IVariable* pVariable, uint16_t nSlotCode) noexcept {
  pVariable->AddRef();
  pEntry->SetRaw(nSlotCode, &pVariable, sizeof pVariable, 1);
}

IVariable* pDesignatedVariable(const CStackEntry& slot) noexcept {
  auto* pVariable = static_cast<IVariable*>(slot.pPointer());
  if (!pVariable) return nullptr;
  if (slot.nKind() == kSlotVariableRef) return pVariable;
  if (slot.nKind() != kSlotValueObject) return nullptr;
  const int32_t nKind = pVariable->nGetKind();
  return nKind == kVariableKindPlain || nKind == kVariableKindSlotMember ? pVariable : nullptr;
}
