#include "vm/Source/ExecContext.h"

// The comparison settings {string order mode, comparison flags} in force for
// a context as its operation table hands them out, and the context's own
// settings set through it.

namespace {

// String order modes that compare texts by their binary values.
enum : uint32_t {
  kOrderBinary = 1,
  kOrderBinaryNoCase = 2,
};

// The settings in force; both words 0 when there are none.
void ComparisonPair(const CExecContext* pContext, uint32_t* pPair) noexcept {
  const uint32_t* pSettings = pGetComparisonSettings(pContext);
  pPair[0] = pSettings ? pSettings[0] : 0;
  pPair[1] = pSettings ? pSettings[1] : 0;
}

}  // namespace

uint32_t CExecContext::nStringOrderMode() noexcept {
  uint32_t anPair[2];
  ComparisonPair(this, anPair);
  return anPair[0];
}

bool CExecContext::bBinaryStringOrder() noexcept {
  const uint32_t nMode = nStringOrderMode();
  return nMode == kOrderBinary || nMode == kOrderBinaryNoCase;
}

uint32_t CExecContext::nComparisonFlags() noexcept {
  uint32_t anPair[2];
  ComparisonPair(this, anPair);
  return anPair[1];
}

void CExecContext::GetComparisonPair(uint32_t* pPair) noexcept {
  if (pPair) ComparisonPair(this, pPair);
}

void CExecContext::SetContextComparison(const uint32_t* pPair) noexcept {
  if (!pPair) return;
  m_ContextCompare[0] = pPair[0];
  m_ContextCompare[1] = pPair[1];
}

uint32_t CExecContext::nTouchComparison() noexcept { return 0; }
