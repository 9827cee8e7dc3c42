#include "vm/Source/CodeBounds.h"

#include "vm/Source/ExecContext.h"
#include "vm/Source/InterpreterErrors.h"
#include "vm/variables/model/VariableErrors.h"

int RaiseInvalidInstruction(CExecContext* pContext) noexcept {
  SetVmError(&pContext->m_clError, kErrInvalidInstruction);
  return pContext->RaiseError(&pContext->m_clError);
}

void JumpFrom(CExecContext* pContext, const uint8_t* pFrom, int32_t nOffset) noexcept {
  CRunningCode* pCode = pContext->m_pCodeInstance;
  const uint8_t* pTarget = pCodeTarget(*pCode->m_pBlock, pFrom, nOffset);
  if (pTarget) [[likely]] {
    pCode->m_pIp = pTarget;
    return;
  }
  RaiseInvalidInstruction(pContext);
}
