// Parts of strings by a range: a character, a position to the end, the
// first n characters, n characters from a position, or between two
// positions. The operands are popped first; the slot then on top is the
// subject.
#include "vm/Source/InstructionSupport.h"
#include "vm/Source/Instructions.h"
#include "vm/accessnodes/SubstringNode.h"
#include "vm/variables/IVariable.h"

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

// Replaces the subject by its value when it is a value object (the object
// released); false with the error pending when it cannot be read.
bool bReadSubject(CExecContext* p, CStackEntry& subject) noexcept {
  if (subject.nCode() != kSlotValueObject) return true;
  auto* pObject = static_cast<IVariable*>(subject.pPointer());
  subject.SetEmpty();
  const bool bRead = pObject && pObject->bGetPropriete(&subject, p, &p->m_clError, 0);
  if (pObject) pObject->Release();
  return bRead;
}

// The subject on top replaced by its part; a subject that has no text
// becomes empty and error 1048 is raised.
void ReadRange(CExecContext* p, bool bReference) noexcept {
  const uint8_t nKind = ReadU8(p);
  int32_t nFirst, nSecond;
  if (!bPopRangeOperands(p, nKind, &nFirst, &nSecond)) {
    p->RaiseFatal();
    return;
  }
  if (!bRangeKind(nKind)) return;
  CStackEntry& subject = Top(p);
  if (bReference && subject.nCode() == kSlotValueObject) {
    // A range that stands for a part of a variable is not available here.
    RaiseNewFeature(p, 35);
    return;
  }
  if (!bReadSubject(p, subject)) {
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

void OpRangeRead(CExecContext* p) noexcept { ReadRange(p, false); }
void OpRangeRef(CExecContext* p) noexcept { ReadRange(p, true); }
