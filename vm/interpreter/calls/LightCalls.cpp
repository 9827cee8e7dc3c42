// The light call: a resolved call of a procedure whose code can only
// compute on plain numbers and call other procedures. Such a call takes up
// the run record its depth parked for the procedure, stores the arguments
// straight into the kept variables and runs the callee in the same loop as
// any call, with the same call save, running code and code instance, so
// that errors, stops and the call-stack text read as on the general road.
// Its saving is the checks that the general road makes because a frame's
// variables could be held by someone else: the call plan proves they cannot.
#include "vm/interpreter/calls/LightCalls.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "vm/interpreter/debugging/DebuggerLink.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/interpreter/project/ProjectLink.h"
#include "vm/interpreter/calls/SpecialCalls.h"
#include "vm/code/codeinstances/CodeInstance.h"
#include "vm/code/codeinstances/VariableFrame.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/code/codestore/CodeEntry.h"

namespace {

constexpr uint8_t kTypedConst = 75;
constexpr uint8_t kJump = 20;
constexpr uint8_t kFirstCompareJump = 190, kLastCompareJump = 201;

// The length of each opcode, its operands included, that a plain
// procedure's code may hold: returns, constants, locals of plain numbers
// read, written and stepped, integer and real arithmetic and comparisons,
// jumps, the fused compare-jumps and the procedure calls. None can take a
// reference to a local, make an object into one or leave the code but by
// its end. 0: any other opcode (the same in the three tables).
constexpr std::array<uint8_t, 256> kPlainLengths = [] {
  std::array<uint8_t, 256> lengths{};
  for (int op : {0, 5, 6, 8, 11, 70}) lengths[op] = 1;  // returns, no-op, empty, pop
  for (int op = 134; op <= 153; ++op) lengths[op] = 1;  // typed arithmetic and comparisons
  lengths[kJump] = 5;
  for (int op = kFirstCompareJump; op <= kLastCompareJump; ++op) lengths[op] = 5;  // integer and real compare-jumps
  for (int op : {157, 158, 162, 213, 216, 219}) lengths[op] = 3;  // locals
  lengths[163] = 5;                  // 32-bit constant
  lengths[230] = lengths[231] = 17;  // procedure calls
  return lengths;
}();

bool bPlainLocals(const CCodeModule& module) noexcept {
  if (module.bHasOptional() || module.bHasByReference() || module.bHasGlobals()) return false;
  for (const SCodeVariable& local : module.Locals())
    if ((local.nDeclarationFlags & 3) || !nPlainNumberSize(local.type.nCode())) return false;
  // An argument that no local takes would go unchecked: a text to give
  // back, or a list that the general road spreads into its items.
  for (uint32_t i = 0; i < module.nDeclared(); ++i)
    if (!module.pParameter(i)) return false;
  return true;
}

bool bJumps(uint8_t nOpcode) noexcept {
  return nOpcode == kJump || (nOpcode >= kFirstCompareJump && nOpcode <= kLastCompareJump);
}

// Every instruction is a listed one and ends inside the code, and every
// jump lands on the start of one of them: damaged code could otherwise
// jump into an operand and run an opcode the walk never saw.
bool bPlainCode(const uint8_t* pCode, uint32_t nLength) noexcept {
  std::vector<bool> starts;
  try {
    starts.assign(nLength, false);
  } catch (...) {
    return false;
  }
  for (uint32_t nAt = 0; nAt < nLength;) {
    const uint32_t nInstruction = nPlainInstructionLength(pCode + nAt, pCode + nLength);
    if (!nInstruction) return false;
    starts[nAt] = true;
    nAt += nInstruction;
  }
  for (uint32_t nAt = 0; nAt < nLength; ++nAt) {
    if (!starts[nAt] || !bJumps(nOpcodeOf(pCode + nAt))) continue;
    // The jump forms count from the end of their 4-byte operand.
    int32_t nOffset;
    std::memcpy(&nOffset, pCode + nAt + 1, 4);
    const int64_t nTarget = int64_t(nAt) + 5 + nOffset;
    if (nTarget < 0 || nTarget >= int64_t(nLength) || !starts[size_t(nTarget)]) return false;
  }
  return true;
}

// Works the plan out for the module's code and keeps it.
bool bPlanProcedure(CCodeModule& module) noexcept {
  const uint8_t* pCode = module.pByteCode();
  const bool bPlain = bPlainLocals(module) && bPlainCode(pCode, module.nCodeLength());
  module.SetCallPlan(pCode, bPlain);
  return bPlain;
}

// The kept answer, read inline by the light call.
[[gnu::always_inline]] inline bool bKeptOrNewPlan(CCodeModule& module) noexcept {
  const int nPlan = module.nCallPlan();
  return nPlan >= 0 ? nPlan == 1 : bPlanProcedure(module);
}

}  // namespace

uint32_t nPlainInstructionLength(const uint8_t* pIp, const uint8_t* pEnd) noexcept {
  const uint8_t nOpcode = nOpcodeOf(pIp);
  uint32_t nLength = kPlainLengths[nOpcode];
  // Typed constants of 8 and 10 bytes, told by the form word after the code.
  if (nOpcode == kTypedConst && pEnd - pIp >= 5) {
    const uint16_t nForm = uint16_t(pIp[3] | (pIp[4] << 8));
    nLength = nForm == 2 ? 13 : (nForm == 1 ? 15 : 0);
  }
  return nLength && nLength <= uint32_t(pEnd - pIp) ? nLength : 0;
}

bool bPlainProcedure(CCodeModule& module) noexcept { return bKeptOrNewPlan(module); }

CCodeModule* pPlainCallee(CCodeEntry* pProcedure, uint32_t nCallFlags) noexcept {
  CCodeModule* pModule = pOrdinaryCallee(pProcedure, nCallFlags);
  return pModule && bKeptOrNewPlan(*pModule) ? pModule : nullptr;
}

SProcedureRun* pPlainCallRecord(CExecContext& context, CCodeEntry* pProcedure, uint32_t nCallFlags) noexcept {
  // The call: only the result bit among its flags, an ordinary procedure
  // whose module is the one the next depth's record parked, with the same
  // code.
  CCodeModule* pModule = pPlainCallee(pProcedure, nCallFlags);
  SProcedureRun* pRun = pParkedFor(context, pModule);
  if (!pRun || pRun->block.pCode != pModule->pByteCode() || pRun->block.pCriticalSection) return nullptr;
  return bPlainCallContext(context) ? pRun : nullptr;
}

bool bCallLightOn(CExecContext& c, CCodeEntry* pProcedure, uint32_t nCallFlags, const SObjectHolder* pSelf) noexcept {
  SProcedureRun* pRun = pPlainCallRecord(c, pProcedure, nCallFlags);
  if (!pRun) return false;
  // The arguments: as many as declared, each of its parameter's type.
  const uint32_t n = nCountOnTop(&c);
  if (!c.bRunHolds(uint64_t(n) + 2)) return false;
  CStackEntry* pCountSlot = c.m_pStackTop - 1;
  CCodeInstance* pInstance = pRun->pInstance;
  if (!pInstance->bResumeWithNumbers(c.m_pCodeHost, n, pCountSlot)) return false;

  const bool bWithResult = (nCallFlags & kCallWithResultBit) != 0;
  const bool bSavedReported = c.m_bErrorReported;
  c.m_bErrorReported = false;
  CStackEntry* pResultSlot = c.m_pStackTop - (n + 2);
  c.m_pResolveScope = nullptr;
  // The parked record is the one the take gives: it is kept, so the take
  // allocates nothing and cannot fail.
  SProcedureRun& run = *c.m_runRecords.pTake();
  run.bParked = false;
  SaveCaller(c, run, pSelf, pInstance);
  run.code.ReuseWithLocals(&run.block);
  StartCallee(c, run, true);
  c.m_pArgBase = pResultSlot;
  const int32_t nEntryDepth = c.m_nCallDepth;
  c.RunCurrentCode(&run.code, c.m_pCurrentElement, c.m_pOwnerElement, true);
  c.m_nCallDepth = nEntryDepth;
  const int32_t nStatus = c.nEndCall(kCallDone, run, pResultSlot, pProcedure, n, bWithResult, nCallFlags, true);
  c.m_runRecords.GiveBack();
  c.m_bErrorReported = bSavedReported;
  if (nStatus < kCallFailed) c.RunDeferredAfterCall();
  if (nStatus >= kCallFailed) c.RaiseFatal();
  return true;
}

bool CExecContext::bCallLight(CCodeEntry* pProcedure, uint32_t nCallFlags) noexcept {
  return bCallLightOn(*this, pProcedure, nCallFlags, nullptr);
}
