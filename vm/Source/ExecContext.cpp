#include "vm/Source/ExecContext.h"

const uint32_t* pGetOperationOptions(const CExecContext* pContext) noexcept {
  return pContext ? pContext->m_anOperationOptions : nullptr;
}

uint32_t nOperationFlags(const CExecContext* pContext) noexcept {
  const uint32_t* pOptions = pGetOperationOptions(pContext);
  return pOptions ? pOptions[1] : 0;
}
