// Jumps, counted loops and returns.
#include "vm/interpreter/loops/ForLoops.h"
#include "vm/interpreter/loop/HotPaths.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/loop/Instructions.h"

namespace {

// Enters the body (skipping the exit offset) or takes the exit jump.
void EnterOrExit(CExecContext* p, int nEnter) noexcept {
  if (nEnter)
    SkipOperand(p, 4);
  else
    ReadAndJump(p);
}

// Ends the innermost loop when it goes on past its last pass.
void StepOrLeave(CExecContext* p, bool bGoOn) noexcept {
  if (bGoOn) {
    ReadAndJump(p);
  } else {
    SkipOperand(p, 4);
    p->RestoreLoopState();
  }
}

}  // namespace

void OpJump(CExecContext* p) noexcept { ReadAndJump(p); }

void OpJumpLeaveHandler(CExecContext* p) noexcept {
  p->m_pCodeInstance->m_bInHandler = false;
  SkipOperand(p, 4);
  ReadAndJump(p);
}

void OpBreak(CExecContext* p) noexcept {
  const uint16_t nLoops = ReadU16(p);
  const uint16_t nSwitches = ReadU16(p);
  CRunningCode* pCode = p->m_pCodeInstance;
  pCode->m_bInHandler = false;
  for (uint16_t i = 0; i < nSwitches; ++i) {
    CStackEntry& link = *--p->m_pStackTop;
    pCode->m_pSwitchValue = link.Get<CStackEntry*>();
    p->Pop();
  }
  for (uint16_t i = 0; i < nLoops; ++i)
    if (!p->bEndLoop(false)) break;
  ReadAndJump(p);
}

void OpEndLoopJump(CExecContext* p) noexcept {
  p->m_pCodeInstance->m_bInHandler = false;
  p->bEndLoop(false);
  ReadAndJump(p);
}

void OpBranchIfFalse(CExecContext* p) noexcept {
  const int32_t nOffset = ReadS32(p);
  switch (p->nPopCondition()) {
    case 1: JumpBy(p, nOffset); break;
    case 3: p->RaiseError(&p->m_clError); break;
    default: break;
  }
}

void OpJumpIfZero(CExecContext* p) noexcept {
  const int32_t nOffset = ReadS32(p);
  if ((--p->m_pStackTop)->Get<int32_t>() == 0) JumpBy(p, nOffset);
}

void OpJumpIfNonzero(CExecContext* p) noexcept {
  const int32_t nOffset = ReadS32(p);
  if ((--p->m_pStackTop)->Get<int32_t>() != 0) JumpBy(p, nOffset);
}

// Entries beyond the prepared array count as set: no jump.
void OpJumpIfFlagClear(CExecContext* p) noexcept {
  const int32_t nOffset = ReadS32(p);
  CRunningCode* pCode = p->m_pCodeInstance;
  const uint16_t nCursor = pCode->m_nFlagCursor++;
  if (nCursor < pCode->m_flags.size() && pCode->m_flags[nCursor] == 0) JumpBy(p, nOffset);
}

void OpJumpKind(CExecContext* p) noexcept {
  const uint8_t nKind = ReadU8(p);
  const int32_t nOffset = ReadS32(p);
  if (nKind >= 1 && nKind <= 3)
    JumpBy(p, nOffset);
  else
    RaiseNewFeature(p, 52);
}

void OpForStart(CExecContext* p) noexcept {
  const uint8_t nForm = ReadU8(p);
  const uint8_t b = ReadU8(p);
  const uint8_t c = ReadU8(p);
  EnterOrExit(p, nStartForLoop(p, nForm, b, c));
}

void OpForStartReal(CExecContext* p) noexcept { EnterOrExit(p, nStartRealForLoop(p, ReadU16(p))); }
void OpForStartInt(CExecContext* p) noexcept { EnterOrExit(p, nStartForLoopTyped(p, ReadU16(p))); }

// A step with no counted loop running (no counter) ends at once. Declined
// (a jump target outside the code): the step is done here, and the jump
// refused when the loop goes on.
void OpForStepInt(CExecContext* p) noexcept {
  CRunningCode* pCode = p->m_pCodeInstance;
  if (!hot::bForStepInt(p, CodeSpan(*pCode->m_pBlock), pCode->m_pIp))
    StepOrLeave(p, hot::bIntStepGoesOn(p->m_clLoopState));
}

void OpForStepReal(CExecContext* p) noexcept {
  SLoopState& s = p->m_clLoopState;
  if (!s.pRealStep || !s.pRealCounter || !s.pRealLimit) return SkipOperand(p, 4);
  const double dStep = *s.pRealStep;
  const double dCounter = *s.pRealCounter + dStep;
  *s.pRealCounter = dCounter;
  StepOrLeave(p, dStep > 0.0 ? dCounter <= *s.pRealLimit : dCounter >= *s.pRealLimit);
}

// The end instruction read in the guard past the code's end is refused.
void OpReturn(CExecContext* p) noexcept {
  if (bPastCodeEnd(*p->m_pCodeInstance)) [[unlikely]] {
    RaiseInvalidInstruction(p);
    return;
  }
  hot::Return(p);
}

// The value stored or returned is the running code's own top slot, never
// one of its frame or below the stack.
void OpReturnValue(CExecContext* p) noexcept {
  if (hot::bReturnPlain(p, p->m_pStackTop)) return;
  if (!bStackHoldsOperands(p, 1)) return;
  if (!p->bStoreReturnValue(Top(p)) && !p->RaiseError(&p->m_clError)) return;
  p->Pop();
  hot::Return(p);
}

void OpSetResult(CExecContext* p) noexcept {
  if (!bStackHoldsOperands(p, 1)) return;
  if (!p->bStoreReturnValue(Top(p)) && !p->RaiseError(&p->m_clError)) return;
  p->Pop();
}
