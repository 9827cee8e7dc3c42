#pragma once
// The bounds of the running code. Damaged code can name any jump target
// and run off its end: a target outside the code (before its start, at or
// after its end) is refused as an invalid instruction, never run, and the
// end instruction met in the guard that follows every accepted code
// (AcceptedCode.h) is refused the same way. Text operands are held to
// the code's texts (CodeTexts.h).
#include <atomic>
#include <cstdint>

#include "vm/interpreter/loop/CodeTexts.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/loop/RunningCode.h"

// The opcode byte at pIp. A call instruction is rewritten in place while
// other threads may run the same code; the byte is read with acquire
// ordering so that a thread seeing the rewritten opcode also sees the
// operands written before it (a plain load on x86).
inline uint8_t nOpcodeAt(const uint8_t* pIp) noexcept {
  return std::atomic_ref<uint8_t>(*const_cast<uint8_t*>(pIp)).load(std::memory_order_acquire);
}

// The bytes of a block's code: the execution loop takes them once, so
// that a jump's check loads nothing through the block.
struct SCodeSpan {
  const uint8_t* pStart;
  uint32_t nSize;
};
inline SCodeSpan CodeSpan(const SCodeBlock& block) noexcept { return {block.pCode, block.nSize}; }

// The address nOffset bytes from pFrom (a position in the code or just
// past it), computed as a number so that no pointer is made outside the
// code; and whether such an address lies inside the code (one before the
// start wraps to a count past any code's size).
inline uintptr_t nTargetAddress(const uint8_t* pFrom, int32_t nOffset) noexcept {
  return uintptr_t(pFrom) + uintptr_t(intptr_t(nOffset));
}
inline bool bInCode(SCodeSpan code, uintptr_t nAddress) noexcept {
  return nAddress - uintptr_t(code.pStart) < code.nSize;
}

// The address just past a span's code, which the execution loop takes
// once: the nBytes from a position pAt of the code (or past it) lie inside
// the code when pAt + nBytes reaches no further, one compare.
inline uintptr_t nCodeEnd(SCodeSpan code) noexcept { return uintptr_t(code.pStart) + code.nSize; }
inline bool bCodeHoldsFrom(uintptr_t nEnd, const uint8_t* pAt, uint32_t nBytes) noexcept {
  return uintptr_t(pAt) + nBytes <= nEnd;
}

// The position nOffset bytes from pFrom when it lies inside the code;
// null otherwise.
inline const uint8_t* pCodeTarget(SCodeSpan code, const uint8_t* pFrom, int32_t nOffset) noexcept {
  const uintptr_t nAddress = nTargetAddress(pFrom, nOffset);
  return bInCode(code, nAddress) ? reinterpret_cast<const uint8_t*>(nAddress) : nullptr;
}

// Whether the nBytes from pAt (a position in the code or just past it)
// lie inside the block's code: the check of operands whose length the
// code gives (tables, inline texts).
inline bool bCodeHolds(const SCodeBlock& block, const uint8_t* pAt, uint32_t nBytes) noexcept {
  const uint32_t nAt = uint32_t(pAt - block.pCode);
  return nAt <= block.nSize && nBytes <= block.nSize - nAt;
}

// Sets error 1001 and raises it without promotion, as the invalid
// instruction does; answers what the raise answers.
int RaiseInvalidInstruction(CExecContext* pContext) noexcept;

// Whether the stack holds the n slots an instruction takes, n a count
// the code gives; a count reaching below the run's floor (into its call
// frame, its callers' slots or past the stack's base) is refused (1001
// raised without promotion) before any slot is read.
inline bool bStackHoldsOperands(CExecContext* pContext, uint64_t n) noexcept {
  if (pContext->bRunHolds(n)) [[likely]] return true;
  RaiseInvalidInstruction(pContext);
  return false;
}

// Skips n operand bytes whose count the code gives; a skip past the
// code's end stops at the end, where the guard's end instruction refuses
// to run.
void SkipCheckedOperand(CExecContext* pContext, uint32_t n) noexcept;

// Jumps the running code nOffset bytes from pFrom; a target outside the
// code is refused (raised) and the code stays where it is.
void JumpFrom(CExecContext* pContext, const uint8_t* pFrom, int32_t nOffset) noexcept;

// Whether the end instruction just read lies in the guard past the code's
// end (code that ran off its end, or an instruction cut short there).
inline bool bPastCodeEnd(const CRunningCode& code) noexcept {
  return uint32_t(code.m_pIp - 1 - code.m_pBlock->pCode) >= code.m_pBlock->nSize;
}
