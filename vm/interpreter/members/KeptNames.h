#pragma once
// Names kept by value beside a per-thread cache entry, so that a hit compares
// the texts and never trusts a pointer alone; a name longer than a name key
// keeps inline is not kept.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/text/NameKey.h"
#include "vm/interpreter/loop/CodeTexts.h"

using KeptName = std::array<char16_t, CNameKey::kInlineLength + 1>;

// Whether the name equals the kept one; false past the kept length.
inline bool bSameKeptName(const KeptName& kept, const char16_t* pszName) noexcept {
  for (size_t i = 0; i < kept.size(); ++i) {
    if (kept[i] != pszName[i]) return false;
    if (!pszName[i]) return true;
  }
  return false;
}

// Copies the name into kept; false, kept unchanged, for a name too long.
inline bool bKeepName(KeptName& kept, const char16_t* pszName) noexcept {
  size_t nLength = 0;
  while (pszName[nLength])
    if (++nLength > size_t(CNameKey::kInlineLength)) return false;
  std::memcpy(kept.data(), pszName, (nLength + 1) * sizeof(char16_t));
  return true;
}

// Whether the n units at a and b are equal, compared two units at a time.
inline bool bSameUnits(const char16_t* a, const char16_t* b, size_t n) noexcept {
  size_t i = 0;
  for (; i + 2 <= n; i += 2) {
    uint32_t x, y;
    std::memcpy(&x, a + i, sizeof x);
    std::memcpy(&y, b + i, sizeof y);
    if (x != y) return false;
  }
  return i == n || a[i] == b[i];
}

// Whether a name operand lies where a text of the code may start.
inline bool bAlignedName(const char16_t* pszOperand) noexcept {
  return uintptr_t(pszOperand) % alignof(char16_t) == 0;
}

// Whether a name operand of the block's code, not yet checked to be a text
// of the code (but aligned: bAlignedName), equals the kept name of nUnits
// units: the kept name and its zero must lie inside the code's texts there,
// which proves the operand a text of the code.
[[gnu::always_inline]] inline bool bKeptNameAtOperand(const SCodeBlock& block, const char16_t* pszOperand,
                                                     const KeptName& kept, uint32_t nUnits) noexcept {
  const uint8_t* pEnd = codetexts::pRangeEnd(block, uintptr_t(pszOperand));
  const size_t nWithZero = size_t(nUnits) + 1;
  if (!pEnd || size_t(pEnd - reinterpret_cast<const uint8_t*>(pszOperand)) < nWithZero * sizeof(char16_t))
    return false;
  return bSameUnits(kept.data(), pszOperand, nWithZero);
}
