#pragma once
// Assigning a short text in one fixed move, for a walk that gives part after
// part in one string: the source may be read kShortMove bytes on whatever
// the text's length, so no branch depends on it.
#include <cstdint>
#include <cstring>

#include "common/strings/CRefString.h"

constexpr uint32_t kShortMove = 32;

// As nAssignBytes: a text of 1 to kShortMove bytes goes into the holder's
// own block (a block of its own too small for the move grows to it once); a
// block another holder keeps is never written.
inline int nAssignReadAhead(CRefString* pOut, const void* pBytes, uint32_t n) noexcept {
  char* pText = pOut->pText();
  if (pText && n - 1 < kShortMove &&
      RefStringHeaderOf(pText)->nRefs.load(std::memory_order_acquire) < 2 &&
      (RefStringHeaderOf(pText)->nCapacity >= kShortMove || pOut->nReserveBytes(kShortMove) == 0)) {
    pText = pOut->pText();
    // Every load before every store: the source may be this very block.
    uint64_t anMoved[kShortMove / 8];
    std::memcpy(anMoved, pBytes, kShortMove);
    std::memcpy(pText, anMoved, kShortMove);
    SRefStringHeader* h = RefStringHeaderOf(pText);
    h->nFlags = 0;
    h->nLength = n;
    const uint16_t nTerminator = 0;
    std::memcpy(pText + n, &nTerminator, sizeof nTerminator);
    return 0;
  }
  return pOut->nAssignBytes(pBytes, int32_t(n));
}
