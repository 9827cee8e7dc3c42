// Parked calls: a procedure whose frame holds only plain numbers by value
// keeps its code instance open between calls, in the run record of the
// call's depth. The next call of the same module at that depth takes it up
// again: its arguments are copied into the bound variables, and neither
// the instance nor the frame nor the running code's locals are made again.
// Anything else the frame or the code holds at a call's end, or a call of
// another module, sends the record back to the general path.
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/code/codeinstances/CodeInstance.h"

namespace {

// Whether the code's locals are the frame's variables, in order, and none
// is one the code created.
bool bLocalsAreFrame(const CRunningCode& code, const CVariableFrame& frame) noexcept {
  if (!code.bOwnsNoLocal() || code.nLocalCount() != frame.nCount()) return false;
  for (uint32_t i = 0; i < frame.nCount(); ++i)
    if (code.pLocal(i) != frame.pAt(i)) return false;
  return true;
}

}  // namespace

SProcedureRun::~SProcedureRun() {
  if (bParked) DropParked(*this);
}

CCodeInstance* pResumeParked(CRunRecords& records, CCodeModule* pModule, ICodeInstanceHost* pHost) noexcept {
  SProcedureRun* pRun = records.pNextKept();
  if (!pRun || !pRun->bParked) return nullptr;
  if (pRun->pInstance->pModule() != pModule) {
    DropParked(*pRun);
    return nullptr;
  }
  pRun->pInstance->ResumeParked(pHost);
  return pRun->pInstance;
}

bool bParkCall(SProcedureRun& run) noexcept {
  // The code's locals each hold one reference on the frame's variables.
  run.bParked = run.pInstance && bLocalsAreFrame(run.code, run.pInstance->Frame()) && run.pInstance->bPark(1);
  return run.bParked;
}

void DropParked(SProcedureRun& run) noexcept {
  run.bParked = false;
  run.code.ReleaseLocals();
  run.pInstance->DeleteParked();
  run.pInstance = nullptr;
}

void DropParkedCalls(CRunRecords& records) noexcept {
  for (uint32_t i = records.nInUse(); i < records.nKept(); ++i)
    if (SProcedureRun* pRun = records.pKeptAt(i); pRun->bParked) DropParked(*pRun);
}
