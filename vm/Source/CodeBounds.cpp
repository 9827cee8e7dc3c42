#include "vm/Source/CodeBounds.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/AddressSanitizer.h"
#include "vm/Source/ExecContext.h"
#include "vm/Source/InterpreterErrors.h"
#include "vm/variables/model/VariableErrors.h"

int RaiseInvalidInstruction(CExecContext* pContext) noexcept {
  SetVmError(&pContext->m_clError, kErrInvalidInstruction);
  return pContext->RaiseError(&pContext->m_clError);
}

bool bStackHoldsOperands(CExecContext* pContext, uint64_t n) noexcept {
  if (n <= pContext->nStackDepth()) return true;
  RaiseInvalidInstruction(pContext);
  return false;
}

void SkipCheckedOperand(CExecContext* pContext, uint32_t n) noexcept {
  CRunningCode* pCode = pContext->m_pCodeInstance;
  const SCodeBlock& block = *pCode->m_pBlock;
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

namespace {

// The end of the block's text range that holds nAddress; null when none
// holds it.
const uint8_t* pTextRangeEnd(const SCodeBlock& block, uintptr_t nAddress) noexcept {
  for (const STextRange& range : block.texts)
    if (nAddress - uintptr_t(range.pStart) < range.nSize) return range.pStart + range.nSize;
  return nullptr;
}

// The address sanitizer would take the reads of the blocks around a text's
// zero for overflows: under it the block read alone is left unchecked, and
// so it is not inlined into its checked callers.
#if KP_ADDRESS_SANITIZER
#define KP_BLOCK_MEASURE [[gnu::noinline, gnu::no_sanitize_address]]
#else
#define KP_BLOCK_MEASURE inline
#endif

#if defined(__SSE2__)
// The byte bits of the zero units of an aligned 16-byte block.
KP_BLOCK_MEASURE unsigned nZeroUnitBits(const char* pBlock) noexcept {
  const __m128i block = _mm_load_si128(reinterpret_cast<const __m128i*>(pBlock));
  return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(block, _mm_setzero_si128())));
}
#endif

// The units before the zero of a text at an even address, the zero lying
// before pEnd (a text constant may be long). Whole aligned 16-byte blocks
// are read, from the one that holds the first unit: a block never crosses
// a memory page, so the bytes read before the text and past its range
// cannot fault.
uint32_t nWideUnits(const char16_t* pText, const uint8_t* pEnd) noexcept {
  const auto* const pStart = reinterpret_cast<const uint8_t*>(pText);
#if defined(__SSE2__)
  const uintptr_t nSkipped = uintptr_t(pText) % 16;
  const auto* pBlock = pStart - nSkipped;
  // The bytes before the text are left out of the first block's bits.
  unsigned nBits = nZeroUnitBits(reinterpret_cast<const char*>(pBlock)) & (~0u << nSkipped);
  while (nBits == 0) {
    pBlock += 16;
    if (pBlock >= pEnd) return kNotACodeText;
    nBits = nZeroUnitBits(reinterpret_cast<const char*>(pBlock));
  }
  const uint8_t* pZero = pBlock + __builtin_ctz(nBits);
#else
  const uint8_t* pZero = pStart;
  while (pZero + 2 <= pEnd && (pZero[0] || pZero[1])) pZero += 2;
#endif
  return pZero + 2 <= pEnd ? uint32_t(pZero - pStart) / 2 : kNotACodeText;
}
#undef KP_BLOCK_MEASURE

// The byte length of a zero-terminated text whose zero lies before pEnd;
// kNotACodeText when it does not. A UTF-16 text may lie on any byte
// boundary and is then read byte-wise.
uint32_t nTextBytes(const uint8_t* pText, const uint8_t* pEnd, bool bWide) noexcept {
  const size_t nRoom = size_t(pEnd - pText);
  if (!bWide) {
    const void* pZero = std::memchr(pText, 0, nRoom);
    return pZero ? uint32_t(static_cast<const uint8_t*>(pZero) - pText) : kNotACodeText;
  }
  if (reinterpret_cast<uintptr_t>(pText) % alignof(char16_t) == 0) {
    const uint32_t nUnits = nWideUnits(reinterpret_cast<const char16_t*>(pText), pEnd);
    return nUnits == kNotACodeText ? kNotACodeText : nUnits * 2;
  }
  for (uint32_t nBytes = 0; nBytes + 2 <= nRoom; nBytes += 2)
    if (!pText[nBytes] && !pText[nBytes + 1]) return nBytes;
  return kNotACodeText;
}

}  // namespace

uint32_t nCodeTextBytes(const SCodeBlock& block, uintptr_t nAddress, bool bWide) noexcept {
  const uint8_t* pEnd = pTextRangeEnd(block, nAddress);
  return pEnd ? nTextBytes(reinterpret_cast<const uint8_t*>(nAddress), pEnd, bWide) : kNotACodeText;
}
