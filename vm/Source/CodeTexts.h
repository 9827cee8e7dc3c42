#pragma once
// The text operands of the running code. A text is read only when it
// lies, its zero included, inside the code's texts (SCodeBlock::texts):
// damaged code names an address its loading never wrote. The measure is
// inline, as the text pushes take it at every pass.
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/AddressSanitizer.h"
#include "vm/Source/RunningCode.h"

// The answer of nCodeTextBytes for an address that names no text of the
// code.
constexpr uint32_t kNotACodeText = ~0u;

namespace codetexts {

// The end of the block's text range that holds nAddress (the first range,
// the module's own texts, tried first); null when none holds it.
inline const uint8_t* pRangeEnd(const SCodeBlock& block, uintptr_t nAddress) noexcept {
  for (const STextRange& range : block.texts)
    if (nAddress - uintptr_t(range.pStart) < range.nSize) [[likely]]
      return range.pStart + range.nSize;
  return nullptr;
}

#if defined(__SSE2__)
// The byte bits of the zero units of an aligned 16-byte block. The address
// sanitizer would take the reads around a text's zero for overflows: under
// it the block read alone is left unchecked, and so not inlined into its
// checked callers.
#if KP_ADDRESS_SANITIZER
[[gnu::noinline, gnu::no_sanitize_address]]
#endif
inline unsigned nZeroUnitBits(const uint8_t* pBlock) noexcept {
  const __m128i block = _mm_load_si128(reinterpret_cast<const __m128i*>(pBlock));
  return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(block, _mm_setzero_si128())));
}
#endif

// The units before the zero of a text at an even address, the zero lying
// before pEnd (a text constant may be long); kNotACodeText when it does
// not. Whole aligned 16-byte blocks are read, from the one that holds the
// first unit: a block never crosses a memory page, so the bytes read
// before the text and past its range cannot fault.
inline uint32_t nWideUnits(const uint8_t* pText, const uint8_t* pEnd) noexcept {
#if defined(__SSE2__)
  const uintptr_t nSkipped = uintptr_t(pText) % 16;
  const uint8_t* pBlock = pText - nSkipped;
  // The bytes before the text are left out of the first block's bits.
  unsigned nBits = nZeroUnitBits(pBlock) & (~0u << nSkipped);
  while (nBits == 0) {
    pBlock += 16;
    if (pBlock >= pEnd) return kNotACodeText;
    nBits = nZeroUnitBits(pBlock);
  }
  const uint8_t* pZero = pBlock + __builtin_ctz(nBits);
#else
  const uint8_t* pZero = pText;
  while (pZero + 2 <= pEnd && (pZero[0] || pZero[1])) pZero += 2;
#endif
  return pZero + 2 <= pEnd ? uint32_t(pZero - pText) / 2 : kNotACodeText;
}

// The byte length of a zero-terminated text whose zero lies before pEnd;
// kNotACodeText when it does not. A UTF-16 text may lie on any byte
// boundary and is then read byte-wise.
inline uint32_t nTextBytes(const uint8_t* pText, const uint8_t* pEnd, bool bWide) noexcept {
  const size_t nRoom = size_t(pEnd - pText);
  if (!bWide) {
    const void* pZero = std::memchr(pText, 0, nRoom);
    return pZero ? uint32_t(static_cast<const uint8_t*>(pZero) - pText) : kNotACodeText;
  }
  if (uintptr_t(pText) % alignof(char16_t) == 0) [[likely]] {
    const uint32_t nUnits = nWideUnits(pText, pEnd);
    return nUnits == kNotACodeText ? kNotACodeText : nUnits * 2;
  }
  for (uint32_t nBytes = 0; nBytes + 2 <= nRoom; nBytes += 2)
    if (!pText[nBytes] && !pText[nBytes + 1]) return nBytes;
  return kNotACodeText;
}

}  // namespace codetexts

// The byte length of the zero-terminated text at nAddress, a text operand
// of the block's code (wide: UTF-16, else 8-bit); kNotACodeText when the
// text or its zero lies outside the code's texts.
inline uint32_t nCodeTextBytes(const SCodeBlock& block, uintptr_t nAddress, bool bWide) noexcept {
  const uint8_t* pEnd = codetexts::pRangeEnd(block, nAddress);
  return pEnd ? codetexts::nTextBytes(reinterpret_cast<const uint8_t*>(nAddress), pEnd, bWide) : kNotACodeText;
}
