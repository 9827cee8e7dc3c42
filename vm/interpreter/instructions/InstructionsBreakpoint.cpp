// The breakpoint instruction: the debugger wrote its opcode over the first
// byte of an instruction and kept that byte in the code module's patch at
// the offset. The thread stops in the debugger when the patch's bits are
// among those that stop now, then the instruction it replaced runs, unless
// the stop moved the code elsewhere or ended the run. A breakpoint over a
// debug instruction runs that instruction at once, which stops by itself.
// The debug instruction: a stop when the debugger watches the running
// project, debug-only code skipped when it does not, or a stop on a
// condition.
#include <mutex>

#include "vm/interpreter/debugging/DebuggerLink.h"
#include "vm/interpreter/loop/FrameOperands.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/interpreter/project/ProjectLink.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/interpreter/slots/SlotValues.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/code/codestore/CodeLocks.h"

namespace {

constexpr uint8_t kBreakpointOpcode = 76;
constexpr uint8_t kDebugOpcode = 240;
constexpr int32_t kStopAtBreakpoint = 1;
constexpr int32_t kStopAsked = 1;
enum : uint8_t { kDebugStop = 0, kDebugOnlyCode = 1, kDebugStopIf = 2 };

// The instruction's own opcode once the breakpoint left its byte between
// the dispatch and the code lock (a code replacement gives the old bytes
// back clean and forgets their patches).
void RunOwnOpcode(CExecContext* p, uint8_t nOpcode) noexcept {
  if (!bFrameHoldsOperands(p, nOpcode)) return;
  const OpcodeHandler& own = p->m_pOpcodeTable[nOpcode];
  own.pfnHandler(reinterpret_cast<CExecContext*>(reinterpret_cast<uintptr_t>(p) + own.nUserWord));
}

bool bDebuggerWatches(CExecContext* p) noexcept {
  const CDebuggerLink* pDebugger = pActiveDebuggerLink(p->m_pProjectLink);
  return pDebugger && pDebugger->bWatchesProject(pProjectOf(p));
}

// The top converted to a boolean in the free slot above it, then popped.
void StopIfTrue(CExecContext* p) noexcept {
  CStackEntry& scratch = *p->m_pStackTop;
  scratch.Duplicate(Top(p));
  const bool bConverted = bConvertInPlace(&scratch, 1, p, &p->m_clError);
  const bool bTrue = bConverted && scratch.Get<int32_t>() != 0;
  ClearIfOwned(p, scratch);
  if (!bConverted && !p->RaiseError(&p->m_clError)) return;
  p->Pop();
  if (bTrue) p->BreakToDebugger(kStopAsked);
}

}  // namespace

void OpDebug(CExecContext* p) noexcept {
  switch (ReadU8(p)) {
    case kDebugStop:
      if (bDebuggerWatches(p)) p->BreakToDebugger(kStopAsked);
      return;
    case kDebugOnlyCode: {
      const int32_t nOffset = ReadS32(p);
      if (!bDebuggerWatches(p)) JumpBy(p, nOffset);
      return;
    }
    case kDebugStopIf: return StopIfTrue(p);
    default: return;
  }
}

void OpBreakpoint(CExecContext* p) noexcept {
  CRunningCode* pCode = p->m_pCodeInstance;
  const uint32_t nOffset = pCode->nPosition() - 1;
  CDebuggerLink* pDebugger = pActiveDebuggerLink(p->m_pProjectLink);
  const uint32_t nMask = pDebugger ? pDebugger->m_nBreakMask.load() : 0;
  CCodeModule* pModule = pCode->m_pBlock->pModule;
  SCodePatch patch;
  bool bPatched = false;
  uint8_t nOpcode = kBreakpointOpcode;
  if (pModule) {
    std::lock_guard<std::recursive_mutex> code(CodeLock());
    nOpcode = nOpcodeOf(pCode->m_pIp - 1);
    if (nOpcode == kBreakpointOpcode) bPatched = pModule->bHitPatch(nOffset, nMask, &patch);
  }
  if (nOpcode != kBreakpointOpcode) return RunOwnOpcode(p, nOpcode);
  // No patch: the byte is the code's own, which no table knows.
  if (!bPatched || patch.nSavedOpcode == kBreakpointOpcode) return OpUnknown(p);
  if (patch.nSavedOpcode == kDebugOpcode) return OpDebug(p);
  const uint8_t* pAfter = pCode->m_pIp;
  if (pDebugger && !patch.nValue && (patch.nRequestedFlags & nMask)) {
    const uint16_t nLine = pCode->nLineAt(nOffset);
    if (!pDebugger->bStop(p->m_pThread, kStopAtBreakpoint, nLine == kNoLine ? -1 : nLine, 1))
      RaiseDebuggerRefusal(p, pDebugger);
  }
  if (pCode->m_pIp != pAfter || p->m_nState > kStateRunning) return;
  RunOwnOpcode(p, patch.nSavedOpcode);
}
