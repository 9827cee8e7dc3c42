// The service operation that pushes a type object read from the code.
#include <new>

#include "vm/Source/ExecContext.h"
#include "vm/Source/InlineValueTypes.h"
#include "vm/Source/InstructionSupport.h"
#include "vm/Source/ServiceOperations.h"
#include "vm/Source/TypeObjects.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/variables/model/VariableErrors.h"

void PushInlineTypeObject(CExecContext* p) noexcept {
  auto* pObject = new (std::nothrow) CTypeObject;
  if (!pObject) {
    // The operand is read past even without an object, its leading number being the amount to
    // skip, so the code position does not stay inside it.
    SkipOperand(p, ReadU32(p));
    SetVmError(&p->m_clError, kErrNoMemory);
    p->RaiseFatal();
    return;
  }
  if (!bReadInlineValueType(p, &pObject->Type())) {
    pObject->Release();
    p->RaiseFatal();
    return;
  }
  // The top moves before the stack end is checked, so on a fatal error the object is already in a
  // pushed slot.
  SetTypeObject(p->m_pStackTop++, pObject);
  if (!p->bCheckStackEnd(&p->m_clError)) p->RaiseFatal();
}
