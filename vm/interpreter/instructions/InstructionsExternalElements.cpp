// External elements: an object named by the code block's reference table,
// or a variable of a component named by component number and identifier,
// then used as the next instruction byte asks (read, assign, step, make it
// the current object), or pushed as a value object for the instructions
// that follow.
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/service/ServiceOperations.h"
#include "vm/types/state/StackEntry.h"
#include "vm/variables/model/ComponentVariable.h"
#include "vm/variables/model/CurrentObject.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

enum : uint8_t {
  kAccessRead = 36,
  kAccessAssign = 37,
  kAccessIncrement = 38,
  kAccessDecrement = 39,
  kAccessCurrentObject = 58,
};

// False (error 1058 set) when the push reached the stack's end.
bool bPushValueObject(CExecContext* p, IVariable* pObject) noexcept {
  pObject->AddRef();
  (p->m_pStackTop++)->SetRaw(kSlotValueObject, &pObject, sizeof pObject, 1);
  return p->bCheckStackEnd(&p->m_clError);
}

// Applies the access the next byte asks for (the byte is consumed), or
// pushes the object for the instructions that follow.
void ApplyAccess(CExecContext* p, IVariable* pObject) noexcept {
  const uint8_t* pIp = p->m_pCodeInstance->m_pIp;
  bool bDone = true;
  switch (*pIp) {
    case kAccessRead:
      bDone = pObject->bGetPropriete(p->m_pStackTop, p, &p->m_clError, 0);
      if (bDone) {
        ++p->m_pStackTop;
        bDone = p->bCheckStackEnd(&p->m_clError);
      }
      break;
    case kAccessAssign:
      if (!p->nRunSlots()) SetVmError(&p->m_clError, kErrInvalidInstruction);
      bDone = p->nRunSlots() && pObject->bSetPropriete(Top(p), p, &p->m_clError, 0);
      if (bDone) p->Pop();
      break;
    case kAccessIncrement: bDone = pObject->bIncrement(p, &p->m_clError); break;
    case kAccessDecrement: bDone = pObject->bDecrement(p, &p->m_clError); break;
    case kAccessCurrentObject: bDone = bVariableToCurrentObject(p, pObject); break;
    default:
      if (!bPushValueObject(p, pObject)) p->RaiseFatal();
      return;
  }
  ++p->m_pCodeInstance->m_pIp;
  if (!bDone) p->RaiseFatal();
}

void UseExternalElement(CExecContext* p, IVariable* pObject) noexcept {
  if (pObject)
    ApplyAccess(p, pObject);
  else
    p->RaiseFatal();
}

}  // namespace

void OpExternalElementOld(CExecContext* p) noexcept { UseExternalElement(p, p->pObjectRefOld(ReadU16(p))); }
void OpExternalElementNew(CExecContext* p) noexcept { UseExternalElement(p, p->pObjectRefNew(ReadU16(p))); }

void UseComponentVariable(CExecContext* p) noexcept {
  const uint8_t nComponent = ReadU8(p);
  const uint16_t nIdentifier = ReadU16(p);
  CComponentVariable* pVariable = pAllocComponentVariable(nComponent, nIdentifier, -1);
  if (!pVariable) {
    SetVmError(&p->m_clError, kErrStackExhausted);
    p->RaiseFatal();
    return;
  }
  ApplyAccess(p, pVariable);
  pVariable->Release();
}
