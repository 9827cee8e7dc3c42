// The service operation that pushes a type object read from the code.
#include <new>

#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/loop/InlineValueTypes.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/service/ServiceOperations.h"
#include "vm/interpreter/slots/TypeObjects.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/variablemodel/VariableErrors.h"

void PushInlineTypeObject(CExecContext* p) noexcept {
  auto* pObject = new (std::nothrow) CTypeObject;
  if (!pObject) {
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
  SetTypeObject(p->m_pStackTop++, pObject);
  if (!p->bCheckStackEnd(&p->m_clError)) p->RaiseFatal();
}
