#include "vm/interpreter/context/ContextErrorSetters.h"
#include "vm/interpreter/context/ExecContext.h"

// The error setters of the context's table, for the components that report
// an index, a name or a member they cannot use, and its constant answer.

void* CExecContext::SetIndexError(CXError* pError, int32_t nIndex, int32_t nMaximum) noexcept {
  return ::SetIndexError(pError, nIndex, nMaximum);
}

void* CExecContext::SetError1059(CXError* pError, const char16_t* pszValue) noexcept {
  return ::SetError1059(pError, pszValue);
}

void* CExecContext::SetError1151(CXError* pError) noexcept { return ::SetError1151(pError); }

int32_t CExecContext::nAnswer255(uint32_t* pnOut) noexcept { return ::nAnswer255(pnOut); }

void CExecContext::SetPendingError(CExecContext* pTarget, const CXError* pError) noexcept {
  if (!pTarget || !pError) return;
  pTarget->m_clError.CopyFrom(*pError);
  pTarget->m_nState = kStatePendingError;
  pTarget->m_bRun = false;
  pTarget->m_pErrorContext = nullptr;  // its own handler takes it
}
