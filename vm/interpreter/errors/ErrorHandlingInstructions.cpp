// The instructions that declare where a code's error and exception handling
// lies: local exception blocks opened and closed, handling labels set, the
// begin and end of handler code, and an exception raised again.
#include "vm/interpreter/errors/ErrorHandlingRecords.h"
#include "vm/interpreter/errors/HandlerLoops.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/types/state/ThreadRecord.h"

namespace {

// Sub-operations of OP_HANDLING.
enum : uint8_t {
  kSubEnterBlock = 0,
  kSubLocalLabel = 1,
  kSubWideLabel = 2,
  kSubLeaveBlock = 3,
  kSubHandlerBegin = 4,
  kSubHandlerEnd = 5,
  kSubPropagate = 6,
  kSubSetInHandler = 7,
  kSubClearInHandler = 8,
  kSubEnterBlockFlagged = 9,
  kSubLocalLabelFlagged = 10,
  kSubWideLabelFlagged = 11,
};
// The place reported for a sub-operation this engine does not know.
constexpr uint32_t kPlaceUnknownHandling = 11;

void EnterBlock(CExecContext* p, uint32_t nFlag) noexcept {
  const uint32_t nHandler = ReadU32(p);
  EnterExceptionBlock(p, p->m_pCodeInstance, nHandler, nFlag);
}

// The label is the code after the offset operand (the handling code the
// normal flow jumps over).
void SetLabelAndJump(CExecContext* p, bool bWide, uint32_t nFlag) noexcept {
  const int32_t nOffset = ReadS32(p);
  CRunningCode* pCode = p->m_pCodeInstance;
  SCodeHandling& handling = pCode->m_handling;
  const uint32_t nLabel = pCode->nPosition();
  if (bWide) {
    handling.nWideLabel = nLabel;
    handling.nWideLabelFlag = nFlag;
    p->SetHeldCodeInstance(pCode);
  } else {
    handling.nLocalLabel = nLabel;
    handling.nLocalLabelFlag = nFlag;
  }
  JumpBy(p, nOffset);
}

// The handler of the opcode's sub-operation or the single-purpose opcode
// (bFull: the sub-operation, which also unwinds the stack of a passed-on
// exception and marks the code as handling). The block whose handler
// begins here has ended: a later error of the code must not come back to it.
void HandlerBegin(CExecContext* p, bool bFull) noexcept {
  CRunningCode* pCode = p->m_pCodeInstance;
  SThreadRecord* pThread = p->m_pThread;
  const uint32_t nHandlerPosition = pCode->nPosition() - (bFull ? 2 : 1);
  if (pThread) {
    pThread->m_pHandlerContext = p;
    pThread->m_pHandlerInstance = pCode;
    pThread->m_nHandlerPosition = nHandlerPosition;
  }
  if (bFull && pThread && pThread->m_nExceptionState == kExceptionPassOn) {
    const SExceptionBlock& block = pCode->m_handling.block;
    while (p->nStackDepth() > block.nStackDepth) p->Pop();
    pCode->m_pSwitchValue = static_cast<CStackEntry*>(block.pSwitchValue);
  }
  if (pCode->m_handling.block.nHandler == nHandlerPosition) {
    // The block's loops go after the stack, which may refer to their elements.
    EndLoopsOfBlock(p, *pCode);
    LeaveExceptionBlock(pCode);
  }
  if (pThread) {
    pThread->m_nExceptionState = kExceptionInHandler;
    pThread->m_pExceptionContext = nullptr;
  }
  if (bFull) pCode->m_bInHandler = true;
}

void HandlerEnd(CExecContext* p, bool bFull) noexcept {
  if (bFull) p->m_pCodeInstance->m_bInHandler = false;
  if (SThreadRecord* pThread = p->m_pThread) {
    pThread->m_pHandlerContext = nullptr;
    pThread->m_pHandlerInstance = nullptr;
    pThread->m_nHandlerPosition = 0;
    pThread->m_clException.Reset();
    pThread->m_nExceptionState = kExceptionNone;
    pThread->m_pExceptionContext = nullptr;
  }
}

}  // namespace

void OpHandling(CExecContext* p) noexcept {
  switch (ReadU8(p)) {
    case kSubEnterBlock: return EnterBlock(p, 0);
    case kSubEnterBlockFlagged: return EnterBlock(p, 1);
    case kSubLeaveBlock: return LeaveExceptionBlock(p->m_pCodeInstance);
    case kSubLocalLabel: return SetLabelAndJump(p, false, 0);
    case kSubLocalLabelFlagged: return SetLabelAndJump(p, false, 1);
    case kSubWideLabel: return SetLabelAndJump(p, true, 0);
    case kSubWideLabelFlagged: return SetLabelAndJump(p, true, 1);
    case kSubHandlerBegin: return HandlerBegin(p, true);
    case kSubHandlerEnd: return HandlerEnd(p, true);
    case kSubPropagate: return p->PropagateException(nullptr);
    case kSubSetInHandler: p->m_pCodeInstance->m_bInHandler = true; return;
    case kSubClearInHandler: p->m_pCodeInstance->m_bInHandler = false; return;
    default: RaiseNewFeature(p, kPlaceUnknownHandling); return;
  }
}

void OpSetLocalLabel(CExecContext* p) noexcept { SetLabelAndJump(p, false, 0); }
void OpSetWideLabel(CExecContext* p) noexcept { SetLabelAndJump(p, true, 0); }
void OpPropagateException(CExecContext* p) noexcept { p->PropagateException(nullptr); }
void OpEnterBlock(CExecContext* p) noexcept { EnterBlock(p, 0); }
void OpLeaveBlock(CExecContext* p) noexcept { LeaveExceptionBlock(p->m_pCodeInstance); }
void OpHandlerBegin(CExecContext* p) noexcept { HandlerBegin(p, false); }
void OpHandlerEnd(CExecContext* p) noexcept { HandlerEnd(p, false); }
