// The explicit deletion of an object: a class instance on top of the stack,
// or what a variable holds, is destroyed at once (its destructor runs when
// it was constructed).
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/InstanceEntry.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint32_t kNothingToDeleteDetail = 1024;

// An instance the slot owns is destroyed unless its destruction is under
// way already; the slot then holds nothing.
void DeleteSlotInstance(CExecContext* p, CStackEntry& slot) noexcept {
  if (slot.m_nOwns) CInstance::ReleaseExplicit(pEntryInstance(slot), kReleaseDestroyNow, p);
  slot.Put<void*>(nullptr);
  slot.m_nOwns = 0;
}

// The variable destroys what it holds; an element reached through an index
// holds nothing of its own to delete.
bool bDeleteHeld(CExecContext* p, CVariable* pVariable) noexcept {
  if (pVariable->nGetKind() != kVariableKindPlain) {
    SetVmError(&p->m_clError, kErrNothingToRelease, kNothingToDeleteDetail);
    return false;
  }
  return pVariable->bFreeValue(p, &p->m_clError);
}

}  // namespace

void OpDeleteObject(CExecContext* p) noexcept {
  CStackEntry& top = Top(p);
  if (top.nKind() == kVtClassInstance) {
    DeleteSlotInstance(p, top);
    p->Pop();
    return;
  }
  if (top.nKind() == kSlotVariableRef) {
    --p->m_pStackTop;
    IVariable* pObject = top.pReferencedObjectOrNull();
    auto* pVariable = dynamic_cast<CVariable*>(pObject);
    const bool bDone = pVariable && bDeleteHeld(p, pVariable);
    if (!pVariable) SetVmError(&p->m_clError, kErrNothingToRelease, kNothingToDeleteDetail);
    if (!bDone) p->RaiseFatal();
    if (pObject) pObject->Release();
    return;
  }
  p->Pop();
  SetVmError(&p->m_clError, kErrNothingToRelease, kNothingToDeleteDetail);
  p->RaiseFatal();
}
