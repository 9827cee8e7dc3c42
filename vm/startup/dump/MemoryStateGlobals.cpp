// The project's global variables in the memory state: each global's value,
// walked through its value type and linked from the globals' owner.
#include "vm/startup/dump/MemoryStateGlobals.h"

#include "vm/Source/ExecContext.h"
#include "vm/code/codeinstances/CodeInstanceHost.h"
#include "vm/startup/dump/MemoryReport.h"
#include "vm/variables/model/Variable.h"

void RecordProjectGlobals(CMemoryReport& report) noexcept {
  CExecContext* context = report.pContext();
  const CGlobalsOwner* globals = context ? context->m_pDefaultInstance : nullptr;
  if (!globals) return;
  const uintptr_t owner = reinterpret_cast<uintptr_t>(globals);
  for (uint32_t i = 0; i < globals->frame.nCount(); ++i) {
    CVariable* variable = globals->frame.pAt(i);
    if (!variable) continue;
    report.RecordStoredValue(owner, variable->pGetData(), *variable->pGetValueTypeRecord(), variable->pszGetName());
  }
}
