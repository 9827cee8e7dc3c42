// Truth tests, AND and OR of the value system, and the jumps they drive.
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/types/operators/StackOperators.h"
#include "vm/types/values/ValueExports.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// The truth of the top slot; false when it cannot be had and the raise
// stopped the code (the slot then stays on the stack).
bool bTruthOfTop(CExecContext* p, bool* pbTruth) noexcept {
  CStackEntry& top = Top(p);
  int32_t nTruth = 0;
  const bool bPlain = top.nKind() == 1 || top.nKind() == 8;
  if (bPlain) {
    nTruth = top.Get<int32_t>();
  } else if (!top.nDereference(0, p, &p->m_clError) ||
             nConversion(top.pValue(), top.nKind(), &nTruth, 1) >= 100) {
    if (!p->m_clError.bIsError()) ReportConversionFailure(&p->m_clError, top.nKind(), 1);
    if (!p->RaiseFatal()) return false;
  }
  *pbTruth = nTruth != 0;
  p->Pop();
  return true;
}

using LogicFn = int (*)(CExecContext*, CStackEntry&, CStackEntry&, int32_t*, CXError*) noexcept;

// Combines the two top slots and pops them; false when the raise stopped.
bool bCombineTop(CExecContext* p, LogicFn pfnLogic, bool* pbResult) noexcept {
  int32_t nResult = 0;
  if (!pfnLogic(p, Top(p, 1), Top(p), &nResult, &p->m_clError) && !p->RaiseError(&p->m_clError)) return false;
  p->Pop();
  p->Pop();
  *pbResult = nResult != 0;
  return true;
}

void PushCombined(CExecContext* p, LogicFn pfnLogic) noexcept {
  bool bResult = false;
  if (bCombineTop(p, pfnLogic, &bResult)) WriteBoolean(*p->m_pStackTop++, bResult);
}

void JumpUnlessCombined(CExecContext* p, LogicFn pfnLogic) noexcept {
  bool bResult = false;
  if (!bCombineTop(p, pfnLogic, &bResult)) return;
  const int32_t nOffset = ReadS32(p);
  if (!bResult) JumpBy(p, nOffset);
}

}  // namespace

void OpTestTrue(CExecContext* p) noexcept {
  bool bTruth = false;
  if (bTruthOfTop(p, &bTruth)) WriteBoolean(*p->m_pStackTop++, bTruth);
}

void OpTestFalse(CExecContext* p) noexcept {
  bool bTruth = false;
  if (bTruthOfTop(p, &bTruth)) WriteBoolean(*p->m_pStackTop++, !bTruth);
}

void OpJumpIfFalse(CExecContext* p) noexcept {
  bool bTruth = false;
  if (!bTruthOfTop(p, &bTruth)) return;
  const int32_t nOffset = ReadS32(p);
  if (!bTruth) JumpBy(p, nOffset);
}

void OpJumpIfTrue(CExecContext* p) noexcept {
  bool bTruth = false;
  if (!bTruthOfTop(p, &bTruth)) return;
  const int32_t nOffset = ReadS32(p);
  if (bTruth) JumpBy(p, nOffset);
}

void OpAnd(CExecContext* p) noexcept { PushCombined(p, bStackEntriesAnd); }
void OpOr(CExecContext* p) noexcept { PushCombined(p, bStackEntriesOr); }
void OpAndJumpIfFalse(CExecContext* p) noexcept { JumpUnlessCombined(p, bStackEntriesAnd); }
void OpOrJumpIfFalse(CExecContext* p) noexcept { JumpUnlessCombined(p, bStackEntriesOr); }

void OpAndBool(CExecContext* p) noexcept {
  CStackEntry& left = Top(p, 1);
  if (left.nKind() != 1 || Top(p).nKind() != 1) return OpAnd(p);
  left.Put<int32_t>(left.Get<int32_t>() != 0 && Top(p).Get<int32_t>() != 0);
  --p->m_pStackTop;
}

void OpAndBoolJumpIfFalse(CExecContext* p) noexcept {
  if (Top(p, 1).nKind() != 1 || Top(p).nKind() != 1) return OpAndJumpIfFalse(p);
  const int32_t nOffset = ReadS32(p);
  const bool bEitherFalse = Top(p, 1).Get<int32_t>() == 0 || Top(p).Get<int32_t>() == 0;
  p->m_pStackTop -= 2;
  if (bEitherFalse) JumpBy(p, nOffset);
}

void OpJumpUnlessCodeMask(CExecContext* p) noexcept {
  const uint32_t nMask = ReadU32(p);
  const int32_t nOffset = ReadS32(p);
  if ((nMask & InterpreterHooks().nConditionalCodeMask) == 0) JumpBy(p, nOffset);
}
