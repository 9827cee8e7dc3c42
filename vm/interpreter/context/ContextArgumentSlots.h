#pragma once
// Where the services for built-in functions find argument i of n: the slot
// n - i places below the top.
#include <cstdint>

#include "vm/interpreter/context/ExecContext.h"

// The slot of argument i of n; null when i is 0 or above n, after the
// caller's error object (when given and holding an error) was reset.
inline CStackEntry* pArgumentSlot(CExecContext* pContext, uint32_t i, uint32_t n, CXError* pError) noexcept {
  if (i < 1 || n < i || n > pContext->nStackDepth()) {
    if (pError && pError->bIsError()) pError->Reset();
    return nullptr;
  }
  return pContext->m_pStackTop - (n - i + 1);
}

// The argument-number message put in front of a conversion error.
void PrependArgumentNumber(CXError* pError, uint32_t i) noexcept;
