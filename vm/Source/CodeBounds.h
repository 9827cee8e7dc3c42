#pragma once
// The bounds of the running code. Damaged code can name any jump target
// and run off its end: a target outside the code (before its start, at or
// after its end) is refused as an invalid instruction, never run, and the
// end instruction met in the guard that follows every accepted code
// (AcceptedCode.h) is refused the same way.
#include <cstdint>

#include "vm/Source/RunningCode.h"

class CExecContext;

// The position nOffset bytes from pFrom (a position in the code or just
// past it) when it lies inside the block's code; null otherwise. Counted in
// 32 bits, so that no pointer is made outside the code: a target before
// the start wraps to a count past any code's size.
inline const uint8_t* pCodeTarget(const SCodeBlock& block, const uint8_t* pFrom, int32_t nOffset) noexcept {
  const uint32_t nAt = uint32_t(pFrom - block.pCode) + uint32_t(nOffset);
  return nAt < block.nSize ? block.pCode + nAt : nullptr;
}

// Whether the nBytes from pAt (a position in the code or just past it)
// lie inside the block's code: the check of operands whose length the
// code gives (tables, inline texts).
inline bool bCodeHolds(const SCodeBlock& block, const uint8_t* pAt, uint64_t nBytes) noexcept {
  return uint64_t(pAt - block.pCode) + nBytes <= block.nSize;
}

// Sets error 1001 and raises it without promotion, as the invalid
// instruction does; answers what the raise answers.
int RaiseInvalidInstruction(CExecContext* pContext) noexcept;

// Jumps the running code nOffset bytes from pFrom; a target outside the
// code is refused (raised) and the code stays where it is.
void JumpFrom(CExecContext* pContext, const uint8_t* pFrom, int32_t nOffset) noexcept;

// Whether the end instruction just read lies in the guard past the code's
// end (code that ran off its end, or an instruction cut short there).
inline bool bPastCodeEnd(const CRunningCode& code) noexcept {
  return uint32_t(code.m_pIp - 1 - code.m_pBlock->pCode) >= code.m_pBlock->nSize;
}
