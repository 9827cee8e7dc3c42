// Parts of strings by a range: a character, a position to the end, the
// first n characters, n characters from a position, or between two
// positions. The operands are popped first; the slot then on top is the
// subject. A reference to a variable or a component's value object is
// reached through a part node over it, so that the part can be read,
// referred to and assigned.
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/types/accessnodes/SubstringNode.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

bool bRangeKind(uint8_t nKind) noexcept { return nKind >= kSubstringChar && nKind <= kSubstringBetween; }

// Pops the range's operands: one for kinds 1-3, two for 4 and 5 (the start
// on top), none for others (both -1). Every operand is popped even when
// one cannot be read; false then, with the error pending.
bool bPopRangeOperands(CExecContext* p, uint8_t nKind, int32_t* pnFirst, int32_t* pnSecond) noexcept {
  *pnFirst = *pnSecond = -1;
  if (!bRangeKind(nKind)) return true;
  bool bOk = p->bGetInt32At(0, pnFirst);
  p->Pop();
  if (nKind >= kSubstringMid) {
    bOk = p->bGetInt32At(0, pnSecond) && bOk;
    p->Pop();
  }
  return bOk;
}

// Whether a part of the slot's object can be referred to: a reference to
// a variable, or a component's value object.
bool bHoldsPartSubject(const CStackEntry& slot) noexcept {
  return slot.nCode() == kSlotVariableRef || slot.nCode() == kSlotValueObject;
}

// The variable object of such a slot (the slot keeps its reference).
IVariable* pSubjectObject(const CStackEntry& slot) noexcept { return static_cast<IVariable*>(slot.pPointer()); }

// A part node over the slot's object in place of the object: the slot
// becomes a reference to the node (a variable), which takes over the
// slot's reference on the object. False with the error set when no object
// is there or no memory is left; the slot is then empty.
bool bReferToPart(CExecContext* p, CStackEntry& slot, uint8_t nKind, int32_t nFirst, int32_t nSecond) noexcept {
  IVariable* pObject = pSubjectObject(slot);
  CSubstringNode* pPart = pObject ? CSubstringNode::pCreate(pObject, nKind, nFirst, nSecond) : nullptr;
  if (pObject) pObject->Release();
  slot.SetEmpty();
  if (!pPart) {
    SetVmError(&p->m_clError, pObject ? uint32_t(kErrNoMemory) : uint32_t(kErrNotAssignableType));
    return false;
  }
  SetVariableSlot(&slot, pPart, kSlotVariableRef);
  pPart->Release();  // the slot holds the node's only reference
  return true;
}

// The subject on top replaced by its part, or, for a reference to a
// variable or a value object, by a reference to the part (OP_RANGE_REF) or
// the part's value.
void RangeOfTop(CExecContext* p, bool bReference) noexcept {
  const uint8_t nKind = ReadU8(p);
  int32_t nFirst, nSecond;
  if (!bPopRangeOperands(p, nKind, &nFirst, &nSecond)) {
    p->RaiseFatal();
    return;
  }
  if (!bRangeKind(nKind)) return;
  CStackEntry& subject = Top(p);
  if (bHoldsPartSubject(subject)) {
    if (!bReferToPart(p, subject, nKind, nFirst, nSecond)) {
      p->RaiseFatal();
      return;
    }
    if (bReference || subject.nDereference(0, p, &p->m_clError) != 0) return;
    subject.Clear(p);
    subject.SetEmpty();
    p->RaiseFatal();
    return;
  }
  if (bSubstringOfEntry(&subject, nKind, nFirst, nSecond, &p->m_clError)) return;
  ClearIfOwned(p, subject);
  subject.SetEmpty();
  p->RaiseFatal();
}

}  // namespace

void OpRangeRead(CExecContext* p) noexcept { RangeOfTop(p, false); }
void OpRangeRef(CExecContext* p) noexcept { RangeOfTop(p, true); }

// The value below the subject assigned to the subject's part; the subject
// must be a reference to a variable or a value object (error 1053). Both
// slots are popped, unless the code must stop after a failed assignment:
// the value then stays.
void OpRangeAssign(CExecContext* p) noexcept {
  const uint8_t nKind = ReadU8(p);
  int32_t nFirst, nSecond;
  if (!bPopRangeOperands(p, nKind, &nFirst, &nSecond)) {
    p->RaiseFatal();
    return;
  }
  CStackEntry& subject = *--p->m_pStackTop;
  if (!bHoldsPartSubject(subject)) {
    ClearIfOwned(p, subject);
    SetVmError(&p->m_clError, kErrNotAssignableType);
    if (p->RaiseError(&p->m_clError)) p->Pop();
    return;
  }
  bool bAssigned = bReferToPart(p, subject, nKind, nFirst, nSecond);
  if (bAssigned) {
    bAssigned = pSubjectObject(subject)->bSetPropriete(Top(p), p, &p->m_clError, 0);
    subject.Clear(p);
  }
  if (!bAssigned && !p->RaiseFatal()) return;
  p->Pop();
}
