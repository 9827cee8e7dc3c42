// Evaluation-stack slots that hold a variable (109) or a reference to one
// (138): the slot's first word is the variable, with one reference that
// clearing the slot drops; resolving the slot reads the variable's value.
#include "vm/variables/Variable.h"

namespace {

CVariable* pSlotVariable(const CStackEntry& entry) { return static_cast<CVariable*>(entry.pPointer()); }

void ReleaseSlotVariable(CStackEntry* pEntry, CExecContext*) noexcept {
  if (CVariable* pVariable = pSlotVariable(*pEntry)) pVariable->Release();
  pEntry->Put<void*>(nullptr);
}

void AddRefSlotVariable(CStackEntry* pEntry) noexcept {
  if (CVariable* pVariable = pSlotVariable(*pEntry)) pVariable->AddRef();
}

// The slot becomes the variable's value; on failure it keeps the variable.
int nReadSlotVariable(CStackEntry* pEntry, uint32_t, CExecContext* pContext, CXError* pError) noexcept {
  CVariable* pVariable = pSlotVariable(*pEntry);
  CStackEntry value;
  value.SetEmpty();
  if (pVariable && !pVariable->bGetPropriete(&value, pContext, pError, 0)) return 0;
  pEntry->Clear(pContext);
  pEntry->Move(value);
  return 2;
}

const SStackObjectKind kVariableSlot = {ReleaseSlotVariable, AddRefSlotVariable, nReadSlotVariable};

[[maybe_unused]] const bool gbSlotsRegistered = (RegisterStackObjectKind(kSlotVariable, &kVariableSlot),
                                                 RegisterStackObjectKind(kSlotVariableRef, &kVariableSlot), true);

}  // namespace

void SetVariableSlot(CStackEntry* pEntry, CVariable* pVariable, uint16_t nSlotCode) noexcept {
  pVariable->AddRef();
  pEntry->SetRaw(nSlotCode, &pVariable, sizeof pVariable, 1);
}
