// Calls of procedures of the application with their arguments already on
// the stack: the code instance is made by the code store, the call is
// entered and run in a nested loop, and the result slot is left for the
// caller (or popped when no result is wanted).
#include "vm/interpreter/procedures/ProcedureCalls.h"

#include "common/values/TypeCodes.h"
#include "vm/interpreter/debugging/DebuggerLink.h"
#include "vm/interpreter/errors/ErrorHandlingRecords.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/stack/ListArguments.h"
#include "vm/interpreter/declarations/NamedValues.h"
#include "vm/interpreter/project/ProjectLink.h"
#include "vm/interpreter/calls/SpecialCalls.h"
#include "vm/code/codeinstances/CodeInstance.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/code/codestore/CodeStore.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// Where a call finds its code: the scope it resolves in, else the
// context's own store.
const char16_t* pszNameOf(const CCodeEntry* pProcedure) noexcept {
  return pProcedure ? pProcedure->name.c_str() : u"";
}

// The store's instance of the procedure's module for the call: the one the
// call's run record parked for it, else a new one.
int nTakeInstance(CExecContext* p, CCodeStore& store, CCodeEntry* pProcedure, CCodeInstance** ppInstance) noexcept {
  CCodeModule* pModule = nullptr;
  const int nAnswer = store.nGetModule(pProcedure, &pModule, false, &p->m_clError);
  if (nAnswer != kModuleReady) return nAnswer;
  *ppInstance = pResumeParked(p->m_runRecords, pModule, p->m_pCodeHost);
  if (!*ppInstance) *ppInstance = CCodeInstance::pNew(pModule, p->m_pCodeHost);
  return *ppInstance ? kModuleReady : kModuleNoMemory;
}

}  // namespace

namespace {

// Whether the n arguments below the count slot are laid out as they stand:
// none is a list or an argument record.
bool bArgumentsAsTheyStand(const CExecContext* p, uint32_t n) noexcept {
  for (const CStackEntry* pArgument = p->m_pStackTop - 1 - n; pArgument < p->m_pStackTop - 1; ++pArgument)
    if (pArgument->nKind() == kSlotList || pArgument->nKind() == kCodeArgumentRecord) return false;
  return true;
}

}  // namespace

CCodeEntry* pArrangeArguments(CExecContext* p, CCodeEntry* pProcedure, bool bPrepare, uint32_t* pn) noexcept {
  if (!bPrepare && bArgumentsAsTheyStand(p, *pn)) return pProcedure;
  // Lists among the arguments give their values as arguments (an argument
  // record alone is laid out by name instead); the count slot follows.
  const bool bByName = *pn == 1 && pArgumentRecordOf(p->m_pStackTop[-2]);
  if (*pn && !bByName) {
    const int nLists = bExpandListArguments(p, p->m_pStackTop - 2, pn);
    if (nLists == kListsFailed) return nullptr;
    if (nLists == kListsExpanded) {
      p->m_pStackTop[-1].SetInt32(int32_t(*pn));
      bPrepare = true;
    }
  }
  if (!bPrepare && !bByName) return pProcedure;
  CCodeStore* pStore = pStoreOf(p);
  return pStore ? pChooseProcedureCode(p, *pStore, *pProcedure, *pn) : pProcedure;
}

namespace {

// A procedure left by its error or exception handling with a value: the
// result slot (released first) takes the value of the record in force.
// 0 with the error set when it cannot.
int32_t bLoadHandledResult(CExecContext* p, const CHandlingRecord* pRecord, const CCodeEntry* pProcedure) noexcept {
  CStackEntry* pResult = p->m_pArgBase;
  if (!pResult) return 1;
  if (pResult->m_nOwns) pResult->Clear(p);
  pResult->SetEmpty();
  if (pRecord && pResult->bFromTypedValue(pRecord->m_Value, &p->m_clError)) return 1;
  if (!p->m_clError.bIsError()) SetVmError(&p->m_clError, kErrNoResult, pszNameOf(pProcedure));
  return 0;
}

// bCheckProcedureResult's work, inline in the end of every call.
[[gnu::always_inline]] inline int32_t nCheckedResult(CExecContext* p, const CRunningCode& code,
                                                     const CCodeEntry* pProcedure, bool bRequired) noexcept {
  switch (code.m_handling.nResumeKind) {
    case kResumeErrorValue:
      return bLoadHandledResult(p, code.m_handling.pErrorRecords, pProcedure);
    case kResumeExceptionValue:
      return bLoadHandledResult(p, code.m_handling.pExceptionRecords, pProcedure);
    case kResumeNormal:
      break;
    default:
      return 1;
  }
  if (!bRequired || (p->m_nRunFlags & 2) || !p->m_pArgBase || p->m_pArgBase->nKind() != 0) return 1;
  SetVmError(&p->m_clError, kErrNoResult, pszNameOf(pProcedure));
  return 0;
}

}  // namespace

int32_t nCallStatusOfModule(int nModuleAnswer) noexcept {
  switch (nModuleAnswer) {
    case kModuleReady: return kCallDone;
    case kModuleNoCode: return kCallNothingRun;
    case kModuleSwitchedOff: return kCallCannotRun;
    default: return kCallStoreFailed;
  }
}

int32_t CExecContext::CallProcedure(SObjectHolder* pPending, CCodeEntry* pProcedure, uint32_t n, bool bWithResult,
                                    uint32_t nCallFlags) noexcept {
  return bCallFitsStack(this, n) ? CallProcedureOfFrame(pPending, pProcedure, n, bWithResult, nCallFlags)
                                 : kCallFailed;
}

int32_t CExecContext::CallProcedureOfFrame(SObjectHolder* pPending, CCodeEntry* pProcedure, uint32_t n,
                                           bool bWithResult, uint32_t nCallFlags) noexcept {
  if (pProcedure && (nProcedureKind(*pProcedure) & kProcedureSpecialKinds)) {
    const int32_t nSpecial = nCallSpecial(pPending, pProcedure, n, bWithResult, this);
    if (nSpecial != kSpecialCallNormally) return nSpecial == kSpecialDone ? kCallDone : kCallFailed;
  }
  return CallProcedureNow(pPending, pProcedure, n, bWithResult, nCallFlags);
}

int32_t CExecContext::CallProcedureNow(SObjectHolder* pPending, CCodeEntry* pProcedure, uint32_t n, bool bWithResult,
                                       uint32_t nCallFlags) noexcept {
  const bool bSavedReported = m_bErrorReported;
  m_bErrorReported = false;
  const int32_t nStatus = StartProcedure(pPending, pProcedure, n, bWithResult, nCallFlags);
  m_bErrorReported = bSavedReported;
  // Calls deferred while this one ran follow it; the failure of one is
  // raised here, the call itself stands.
  if (nStatus < kCallFailed && !m_aDeferredCalls[0].empty() && !bRunDeferredCalls(0)) RaiseError(&m_clError);
  return nStatus >= kCallFailed ? kCallFailed : nStatus;
}

int32_t CExecContext::CallProcedureFromStack(SObjectHolder* pPending, CCodeEntry* pProcedure, bool bPrepare,
                                             bool bWithResult, uint32_t nCallFlags) noexcept {
  if (!pProcedure || !bCallFitsStack(this, nCountOnTop(this))) return 0;
  return CallProcedureOfStackFrame(pPending, pProcedure, bPrepare, bWithResult, nCallFlags);
}

int32_t CExecContext::CallProcedureOfStackFrame(SObjectHolder* pPending, CCodeEntry* pProcedure, bool bPrepare,
                                                bool bWithResult, uint32_t nCallFlags) noexcept {
  if (!pProcedure) return 0;
  uint32_t n = nCountOnTop(this);
  // Laid out anew, the frame still fits: its slots were made on the stack.
  pProcedure = pArrangeArguments(this, pProcedure, bPrepare, &n);
  if (!pProcedure) return 0;
  if (n == 1 && pArgumentRecordOf(m_pStackTop[-2])) {
    CCodeStore* pStore = pStoreOf(this);
    if (!pStore || !bLayOutArgumentRecord(this, *pStore, *pProcedure, &n)) return 0;
  }
  return CallProcedureOfFrame(pPending, pProcedure, n, bWithResult, nCallFlags) < kCallFailed ? 1 : 0;
}

int32_t CExecContext::StartProcedure(SObjectHolder* pPending, CCodeEntry* pProcedure, uint32_t n, bool bWithResult,
                                     uint32_t nCallFlags) noexcept {
  if (!pProcedure) return kCallFailed;
  if ((nCallFlags & kCallBindObjectData) && !bBindObjectData(pPending)) return kCallFailed;
  CCodeStore* pStore = pStoreOf(this);
  m_pResolveScope = nullptr;
  CCodeInstance* pInstance = nullptr;
  int32_t nStatus = kCallStoreFailed;
  if (!pStore || !m_pCodeHost)
    SetVmError(&m_clError, kErrProcedureNotFound, pszNameOf(pProcedure));
  else
    nStatus = nCallStatusOfModule(nTakeInstance(this, *pStore, pProcedure, &pInstance));
  return RunProcedureInstance(nStatus, pPending, pInstance, pProcedure, n, bWithResult, nCallFlags);
}

// Class descriptions of this machine carry no data binding (no class is
// bound to a data file), so no object has data to bind and the call goes
// on; the database context is not asked.
bool CExecContext::bBindObjectData(const SObjectHolder*) noexcept { return true; }

int32_t CExecContext::RunProcedureInstance(int32_t nStatus, SObjectHolder* pPending, CCodeInstance* pInstance,
                                           CCodeEntry* pProcedure, uint32_t n, bool bWithResult,
                                           uint32_t nCallFlags) noexcept {
  switch (nStatus) {
    case kCallCannotRun:
      SetVmError(&m_clError, kErrCodeCannotRun);
      return kCallFailed;
    case kCallNothingRun:
      if (bEmptyResultRefused(this, bWithResult, nCallFlags)) {
        SetVmError(&m_clError, kErrNoResult, pszNameOf(pProcedure));
        return kCallFailed;
      }
      PopN(n + 2);
      return kCallNothingRun;
    case kCallDone: break;
    default: return nStatus;
  }
  CStackEntry* pResultSlot = m_pStackTop - (n + 2);
  const CTakenRun taken(m_runRecords);
  SProcedureRun& run = *taken;
  if (bEnterCall(pPending, pInstance, n, nCallFlags, run)) {
    m_pArgBase = pResultSlot;
    Execute(m_pCurrentElement, m_pOwnerElement, nullptr);
  } else {
    if (!run.pInstance) pInstance->Delete();
    nStatus = kCallFailed;
  }
  return nEndCall(nStatus, run, pResultSlot, pProcedure, n, bWithResult, nCallFlags, false);
}

int32_t CExecContext::nEndCall(int32_t nStatus, SProcedureRun& run, CStackEntry* pResultSlot,
                               CCodeEntry* pProcedure, uint32_t n, bool bWithResult, uint32_t nCallFlags,
                               bool bPlainFrame) noexcept {
  CDebuggerLink* pDebugger = pActiveDebuggerLink(m_pProjectLink);
  if (pDebugger && nStatus < kCallFailed) pDebugger->ProcedureReturned(run.code, bWithResult ? pResultSlot : nullptr);
  PopN(n + 1);
  if (nStatus < kCallFailed && bWithResult && m_nState == kStateRunning) {
    if (!nCheckedResult(this, run.code, pProcedure, !(nCallFlags & kCallStoreInResultValue))) nStatus = kCallFailed;
  } else {
    if ((nCallFlags & kCallStoreInResultValue) && pResultSlot->nKind() != 0) ApplyResultTarget(*pResultSlot);
    Pop();
  }
  // A debugger may hold a light call's variables.
  LeaveCall(run, bPlainFrame && !pDebugger);
  return nStatus;
}

int32_t CExecContext::bCheckProcedureResult(const CRunningCode& code, const CCodeEntry* pProcedure,
                                            bool bRequired) noexcept {
  return nCheckedResult(this, code, pProcedure, bRequired);
}

int32_t CExecContext::CallProcedureByName(const std::u16string& name, uint32_t n, bool bWithResult) noexcept {
  CCodeEntry* pProcedure = nullptr;
  if (!bFindProcedure(name, u"", &pProcedure)) return 0;
  return CallProcedure(nullptr, pProcedure, n, bWithResult, 0) < kCallFailed ? 1 : 0;
}

bool bCallFitsStack(CExecContext* p, uint32_t n) noexcept {
  if (p->bRunHolds(uint64_t(n) + 2)) return true;
  SetVmError(&p->m_clError, kErrInvalidInstruction);
  return false;
}
