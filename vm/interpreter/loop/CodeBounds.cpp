/*
 * Moves the running code's instruction pointer within its block: a skip too long is cut to the
 * block's end, a bad jump raises the error and moves nothing.
 */
#include "vm/interpreter/loop/CodeBounds.h"

#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/types/variablemodel/VariableErrors.h"

int RaiseInvalidInstruction(CExecContext* pContext) noexcept {
  SetVmError(&pContext->m_clError, kErrInvalidInstruction);
  return pContext->RaiseError(&pContext->m_clError);
}

void SkipCheckedOperand(CExecContext* pContext, uint32_t n) noexcept {
  CRunningCode* pCode = pContext->m_pCodeInstance;
  const SCodeBlock& block = *pCode->m_pBlock;
  // With 3 bytes left, n = 3 and n = 4 both land on the end; the check compares n with the bytes
  // left, so a huge n cannot wrap.
  pCode->m_pIp = bCodeHolds(block, pCode->m_pIp, n) ? pCode->m_pIp + n : block.pCode + block.nSize;
}

void JumpFrom(CExecContext* pContext, const uint8_t* pFrom, int32_t nOffset) noexcept {
  CRunningCode* pCode = pContext->m_pCodeInstance;
  const uint8_t* pTarget = pCodeTarget(CodeSpan(*pCode->m_pBlock), pFrom, nOffset);
  if (pTarget) [[likely]] {
    pCode->m_pIp = pTarget;
    return;
  }
  RaiseInvalidInstruction(pContext);
}
