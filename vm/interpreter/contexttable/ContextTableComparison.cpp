#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/RunOptions.h"

// The comparison settings {string order mode, comparison flags} in force for
// a context as its operation table hands them out, and the context's own
// settings set through it.

uint32_t CExecContext::nStringOrderMode() noexcept { return pGetRunOptions(*this)[kRunOptionsStringMode]; }

// Texts handled as Unicode are ordered by their code units.
bool CExecContext::bBinaryStringOrder() noexcept { return bUnicodeStrings(pGetRunOptions(*this)); }

uint32_t CExecContext::nComparisonFlags() noexcept { return pGetRunOptions(*this)[kRunOptionsComparisonFlags]; }

void CExecContext::GetComparisonPair(uint32_t* pPair) noexcept {
  if (!pPair) return;
  const uint32_t* pOptions = pGetRunOptions(*this);
  pPair[0] = pOptions[kRunOptionsStringMode];
  pPair[1] = pOptions[kRunOptionsComparisonFlags];
}

void CExecContext::SetContextComparison(const uint32_t* pPair) noexcept {
  if (!pPair) return;
  m_ContextCompare[0] = pPair[0];
  m_ContextCompare[1] = pPair[1];
}

uint32_t CExecContext::nTouchComparison() noexcept { return 0; }
