// The project's global variables and the running code's locals in the
// memory state: each variable's value, walked through its value type and
// linked from the globals' owner or from the running code.
#include "vm/startup/dump/MemoryStateGlobals.h"

#include <algorithm>
#include <vector>

#include "vm/interpreter/errors/CallStackText.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/code/codeinstances/CodeInstanceHost.h"
#include "vm/startup/dump/MemoryReport.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

// One variable's value walked through its value type, linked from owner.
void RecordVariable(CMemoryReport& report, uintptr_t owner, CVariable* variable) noexcept {
  if (!variable) return;
  report.RecordStoredValue(owner, variable->pGetData(), *variable->pGetValueTypeRecord(), variable->pszGetName());
}

void RecordGlobals(CMemoryReport& report, const CGlobalsOwner* globals) noexcept {
  if (!globals) return;
  const uintptr_t owner = reinterpret_cast<uintptr_t>(globals);
  for (uint32_t i = 0; i < globals->frame.nCount(); ++i) RecordVariable(report, owner, globals->frame.pAt(i));
}

struct SOtherContexts {
  CMemoryReport& report;
  std::vector<const CGlobalsOwner*> walked;  // the report context's first
  bool failed = false;
};

}  // namespace

void RecordProjectGlobals(CMemoryReport& report) noexcept {
  CExecContext* context = report.pContext();
  RecordGlobals(report, context ? context->m_pDefaultInstance : nullptr);
}

void RecordOtherContextsGlobals(CMemoryReport& report) noexcept {
  CExecContext* context = report.pContext();
  if (!context) return;
  SOtherContexts others{report, {}};
  try {
    others.walked.push_back(context->m_pDefaultInstance);
  } catch (...) {
    return;
  }
  // Contexts of other threads change their globals without telling: only
  // those that run on this context's thread are walked.
  CExecContext::ForEachLiveContext(
      [](CExecContext& other, void* argument) noexcept {
        auto& walk = *static_cast<SOtherContexts*>(argument);
        if (walk.failed || other.m_pThread != walk.report.pContext()->m_pThread) return;
        const CGlobalsOwner* globals = other.m_pDefaultInstance;
        if (std::find(walk.walked.begin(), walk.walked.end(), globals) != walk.walked.end()) return;
        try {
          walk.walked.push_back(globals);
        } catch (...) {
          walk.failed = true;
          return;
        }
        RecordGlobals(walk.report, globals);
      },
      &others);
}

void RecordRunningLocals(CMemoryReport& report) noexcept {
  std::vector<CRunningCode*> chain;
  ListCallChain(report.pContext(), chain);
  for (const CRunningCode* code : chain) {
    const uintptr_t owner = reinterpret_cast<uintptr_t>(code);
    for (uint32_t i = 0; i < code->nLocalCount(); ++i) RecordVariable(report, owner, code->pLocal(i));
  }
}
