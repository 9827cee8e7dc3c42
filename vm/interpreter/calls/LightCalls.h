#pragma once
// The call plan of the light call (LightCalls.cpp; the call itself is
// CExecContext::bCallLight).
#include <cstdint>

#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/interpreter/project/ProjectLink.h"
#include "vm/interpreter/calls/SpecialCalls.h"
#include "vm/code/codeinstances/CodeInstance.h"
#include "vm/code/codestore/CodeEntry.h"

class CCodeModule;

// Whether the module's procedure may run as a light call: its parameters
// and locals are plain numbers by value (none optional, by reference or
// global) and its code holds only instructions that can neither take a
// reference to a local nor leave the code but by its end. Worked out once
// for the module's code and kept in the module.
bool bPlainProcedure(CCodeModule& module) noexcept;
// The length of the instruction at pIp, its operands included, when it is
// one that a plain procedure's code may hold and ends by pEnd (the code's
// end); 0 otherwise.
uint32_t nPlainInstructionLength(const uint8_t* pIp, const uint8_t* pEnd) noexcept;
// Whether the call is one of an ordinary procedure (not switched off, of
// no special kind) with no flag but the result bit.
inline bool bOrdinaryCall(const CCodeEntry* pProcedure, uint32_t nCallFlags) noexcept {
  return !(nCallFlags & ~kCallWithResultBit) && pProcedure && !(pProcedure->nFlags & kEntrySwitchedOff) &&
         !(nProcedureKind(*pProcedure) & kProcedureSpecialKinds);
}
// The loaded module of an ordinary call's procedure; null otherwise.
inline CCodeModule* pOrdinaryCallee(CCodeEntry* pProcedure, uint32_t nCallFlags) noexcept {
  return bOrdinaryCall(pProcedure, nCallFlags) ? pProcedure->pLoadedModule() : nullptr;
}
// The same when the module's plan lets it run as a light call.
CCodeModule* pPlainCallee(CCodeEntry* pProcedure, uint32_t nCallFlags) noexcept;
// Whether the context lets a call run on the light road: it has a code
// host and a store, and neither a debugger nor an analysis of the run.
inline bool bPlainCallContext(const CExecContext& context) noexcept {
  return context.m_pCodeHost && pStoreOf(&context) && !pActiveDebuggerLink(context.m_pProjectLink) &&
         !context.bRunAnalysed();
}
// The record the next depth parked for the module; null when there is none.
inline SProcedureRun* pParkedFor(const CExecContext& context, const CCodeModule* pModule) noexcept {
  SProcedureRun* pRun = context.m_runRecords.pNextKept();
  return pRun && pRun->bParked && pModule && pRun->pInstance->pModule() == pModule ? pRun : nullptr;
}
// The record the light call of the procedure takes: the one the next
// depth parked for its module and present code, in a context with a code
// host and a store, no debugger and no analysis of the run, for a plain
// callee (pPlainCallee). Null when the call must go another road.
SProcedureRun* pPlainCallRecord(CExecContext& context, CCodeEntry* pProcedure, uint32_t nCallFlags) noexcept;
// The light call: a resolved call of a procedure whose code can only
// compute on plain numbers and call other procedures. Such a call takes up
// the run record its depth parked for the procedure, stores the arguments
// straight into the kept variables and runs the callee in the same loop as
// any call, with the same call save, running code and code instance, so
// that errors, stops and the call-stack text read as on the general road.
// Its saving is the checks that the general road makes because a frame's
// variables could be held by someone else: the call plan proves they cannot.
// The light call of a method: the same on the object it runs on, which
// the callee's run sees as its own, as on the general road.
bool bCallLightOn(CExecContext& context, CCodeEntry* pProcedure, uint32_t nCallFlags,
                  const SObjectHolder* pSelf) noexcept;
