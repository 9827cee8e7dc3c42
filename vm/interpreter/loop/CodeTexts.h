#pragma once
// The text operands of the running code. A text is read only when it
// lies, its zero included, inside the code's texts (SCodeBlock::texts):
// damaged code names an address its loading never wrote. The measure is
// inline, as the text pushes take it at every pass.
#include <cstdint>
#include <cstring>

#include "common/strings/UnitFind.h"
#include "vm/interpreter/loop/RunningCode.h"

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
    const auto* pFirst = reinterpret_cast<const char16_t*>(pText);
    const char16_t* pLast = pFirst + nRoom / 2;
    const char16_t* pZero = pFindUnit(pFirst, pLast, u'\0');
    return pZero == pLast ? kNotACodeText : uint32_t(pZero - pFirst) * 2;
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
