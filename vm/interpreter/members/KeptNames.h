#pragma once
// Names kept by value beside a per-thread cache entry, so that a hit compares
// the texts and never trusts a pointer alone; a name longer than a name key
// keeps inline is not kept.
#include <array>
#include <cstddef>
#include <cstring>

#include "common/text/NameKey.h"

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
