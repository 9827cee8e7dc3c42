#include "vm/interpreter/events/PendingKeys.h"

#include "common/heapstrings/HeapString.h"
#include "common/strings/CRefString.h"
#include "common/strings/TextOrEmpty.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/interpreter/slots/SlotValues.h"
#include "vm/types/variablemodel/VariableErrors.h"

bool bSetPendingKey(CExecContext* p, const CStackEntry& key) noexcept {
  CRefString text;
  if (key.nToRefString(&text, 0) != 0) {
    SetVmError(&p->m_clError, kErrSlotNotReadable);
    return false;
  }
  HStrAssign(&p->m_pszKeyName, pszOrEmpty(text.pszGet()));
  p->m_bKeyPending = true;
  return true;
}

// The base table's forms keep the key's slot on the stack; a key that is
// no text is raised.
void OpSetPendingKey(CExecContext* p) noexcept {
  if (!bSetPendingKey(p, Top(p))) p->RaiseError(&p->m_clError);
}

void OpSetPendingKeyAndPoll(CExecContext* p) noexcept {
  if (!bSetPendingKey(p, Top(p)) && !p->RaiseError(&p->m_clError)) return;
  p->HandlePendingKey();
}
