// Calls of thread procedures: a call runs the procedure in a new thread
// of the published machine, unless the calling thread is that
// procedure's own thread.
#include "vm/startup/threads/ProcedureThreads.h"

#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/calls/SpecialCalls.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/threads/LanguageThreads.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

bool bRunsProcedure(const CExecContext& context, const CCodeEntry& procedure) noexcept {
  const CLanguageThread* pThread = pCurrentLanguageThreadRecord();
  return pThread && pThread == context.m_pThread && pThread->pProcedure == &procedure;
}

bool bStartThread(CExecContext* pCaller, CCodeEntry* pProcedure, uint32_t n, uint32_t nFlags,
                  CXError* pError) noexcept {
  CVM* pVM = CVM::pGet();
  if (!pVM) {
    SetVmError(pError, kErrCodeCannotRun);
    return false;
  }
  return pVM->Threads().bStartProcedure(pCaller, pProcedure, nFlags, n, pError);
}

void StopThreadsOf(const CCodeEntry& procedure) noexcept {
  if (CVM* pVM = CVM::pGet()) pVM->Threads().StopThreadsOf(&procedure);
}

constexpr SProcedureThreads kMachineThreads = {bRunsProcedure, bStartThread, StopThreadsOf};

}  // namespace

void InstallMachineProcedureThreads() noexcept { InstallProcedureThreads(&kMachineThreads); }
