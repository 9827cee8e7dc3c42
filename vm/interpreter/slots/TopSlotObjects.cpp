/*
 * Replaces the top evaluation-stack slot by one that owns a language object. The work is done in
 * local slots and the replacement comes last, so a failed conversion, dereference or member lookup
 * leaves the top slot untouched. Both operations fetch the slot through a helper that refuses an
 * empty stack and store the result through another.
 */
#include "vm/interpreter/slots/TopSlotObjects.h"

#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/code/conversions/OperandConversions.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// The top slot; null (error 1001) on an empty stack.
CStackEntry* pTopSlot(CExecContext* p) noexcept {
  if (p->nStackDepth() > 0) return p->m_pStackTop - 1;
  SetVmError(&p->m_clError, kErrInvalidInstruction);
  return nullptr;
}

// The slot now owns the object (one reference given with it).
void HoldObject(CExecContext* p, CStackEntry* pSlot, IVariable* pObject) noexcept {
  // The old content is released before SetRaw overwrites it; the final 1 marks the slot as owner
  // of the pointer.
  pSlot->Clear(p);
  pSlot->SetRaw(kSlotValueObject, &pObject, sizeof pObject, 1);
}

}  // namespace

const CNameKey& PreparedMemberKey(SNamedMemberRecord& record) noexcept {
  if (!record.bPrepared) {
    record.key.source = record.pszName ? record.pszName : u"";
    UpdateNameKey(record.key);
    record.bPrepared = true;
  }
  return record.key;
}

bool SlotToObject(CExecContext* pContext, const CValueType& type) noexcept {
  CStackEntry* pTop = pTopSlot(pContext);
  if (!pTop) return false;
  CStackEntry converted{};
  const bool bConverted = bConvertSlotToType(*pTop, &converted, type, pContext, &pContext->m_clError);
  IVariable* pObject = bConverted ? converted.pGetValueObject() : nullptr;
  // The object is taken from the local slot before that slot is cleared.
  if (converted.m_nOwns) converted.Clear(pContext);
  if (!bConverted) return false;
  if (!pObject) {
    SetVmError(&pContext->m_clError, kErrNoMemory);
    return false;
  }
  HoldObject(pContext, pTop, pObject);
  return true;
}

bool ObjectMemberToSlot(CExecContext* pContext, SNamedMemberRecord& record, bool bDereference) noexcept {
  CStackEntry* pTop = pTopSlot(pContext);
  if (!pTop) return false;
  CStackEntry* pOwner = pTop;
  CStackEntry value{};
  if (bDereference) {
    // Dereferencing works on a copy, so a failure has only the copy to clear.
    value.Duplicate(*pTop);
    if (value.nDereference(0, pContext, &pContext->m_clError) == 0) {
      value.Clear(pContext);
      return false;
    }
    pOwner = &value;
  }
  IVariable* pMember = nullptr;
  const bool bFound = pOwner->nGetMemberAccessor(record.pszName, 1, &pMember, pContext, &pContext->m_clError) == 1;
  // pOwner may point at the copy, so it is cleared only after the lookup.
  if (bDereference) value.Clear(pContext);
  if (bFound) HoldObject(pContext, pTop, pMember);
  return bFound;
}
