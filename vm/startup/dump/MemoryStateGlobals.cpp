// The project's global variables and the running code's locals in the
// memory state: each variable's value, walked through its value type and
// linked from the globals' owner or from the running code.
#include "vm/startup/dump/MemoryStateGlobals.h"

#include <vector>

#include "vm/Source/CallStackText.h"
#include "vm/Source/ExecContext.h"
#include "vm/Source/RunningCode.h"
#include "vm/code/codeinstances/CodeInstanceHost.h"
#include "vm/startup/dump/MemoryReport.h"
#include "vm/variables/model/Variable.h"

void RecordVariable(CMemoryReport& report, uintptr_t owner, CVariable* variable) noexcept {
  if (!variable) return;
  report.RecordStoredValue(owner, variable->pGetData(), *variable->pGetValueTypeRecord(), variable->pszGetName());
}

void RecordProjectGlobals(CMemoryReport& report) noexcept {
  CExecContext* context = report.pContext();
  const CGlobalsOwner* globals = context ? context->m_pDefaultInstance : nullptr;
  if (!globals) return;
  const uintptr_t owner = reinterpret_cast<uintptr_t>(globals);
  for (uint32_t i = 0; i < globals->frame.nCount(); ++i) RecordVariable(report, owner, globals->frame.pAt(i));
}

void RecordRunningLocals(CMemoryReport& report) noexcept {
  std::vector<CRunningCode*> chain;
  ListCallChain(report.pContext(), chain);
  for (const CRunningCode* code : chain) {
    const uintptr_t owner = reinterpret_cast<uintptr_t>(code);
    for (uint32_t i = 0; i < code->nLocalCount(); ++i) RecordVariable(report, owner, code->pLocal(i));
  }
}
