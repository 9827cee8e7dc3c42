/*
 * Tracks one run of a code block from its first byte, where each filled local slot owns one
 * reference to its variable.
 */
#include "vm/Source/RunningCode.h"

#include "vm/variables/Variable.h"

CRunningCode::CRunningCode(const SCodeBlock* pBlock, uint32_t nLocals) noexcept
    : m_pIp(pBlock->pCode), m_pBlock(pBlock), m_locals(nLocals, nullptr), m_writable(nLocals, 0) {}

CRunningCode::~CRunningCode() {
  for (CVariable* pVariable : m_locals)
    if (pVariable) pVariable->Release();
}

void CRunningCode::SetLocal(uint32_t i, CVariable* pVariable) noexcept {
  if (i >= m_locals.size()) return;
  // The new reference comes first, so storing the same variable again cannot drop its last one.
  if (pVariable) pVariable->AddRef();
  if (m_locals[i]) m_locals[i]->Release();
  m_locals[i] = pVariable;
  m_writable[i] = pVariable && pVariable->nKind() != kVarKindReadOnly;
}

uint16_t CRunningCode::nCurrentLine() const noexcept {
  const uint32_t nPos = nPosition();
  if (nPos > m_pBlock->nSize) return 0xffff;
  // The byte before the position is looked up: with entries at offsets 0 and 6, position 6 still
  // gives the first line.
  const uint32_t nOpcode = nPos ? nPos - 1 : 0;
  uint16_t nLine = 0xffff;
  for (const SLineEntry& entry : m_pBlock->lines) {
    if (entry.nOffset > nOpcode) break;
    nLine = entry.nLine;
  }
  return nLine;
}
