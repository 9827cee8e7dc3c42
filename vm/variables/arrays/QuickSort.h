#pragma once
// The sorter of array rows: n records of w bytes sorted in place without
// recursion (a stack of partitions, the smaller side first), the middle
// record as pivot, and a selection from the top for partitions of at most
// 8 records. Not stable. The comparison answers <0, 0, >0; the exchange
// swaps two records (and whatever the caller tracks beside them).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

// The width of a compile-time width type; 0 for a width known at run time.
template <class Width>
constexpr size_t nFixedWidth() {
  if constexpr (std::is_class_v<Width>)
    return Width::value;
  else
    return 0;
}

// Width is a type that converts to the record width: size_t, or a
// std::integral_constant for widths known at compile time.
template <class Width, class Compare, class Exchange>
void QuickSortRecords(uint8_t* pBase, size_t n, Width width, Compare&& compare, Exchange&& exchange) {
  const size_t w = width;
  if (n < 2 || w == 0) return;
  uint8_t* aLow[32];  // depth never exceeds log2(n) < 32
  uint8_t* aHigh[32];
  int nStack = 0;
  uint8_t* lo = pBase;
  uint8_t* hi = pBase + (n - 1) * w;
  for (;;) {
    const size_t nSize = size_t(hi - lo) / w + 1;
    if (nSize <= 8) {
      // Selection from the top: the greatest record goes last. Records of a
      // width known at compile time compare against a copy of the greatest
      // so far, which stays in registers.
      for (uint8_t* top = hi; top > lo; top -= w) {
        uint8_t* pMax = lo;
        if constexpr (nFixedWidth<Width>() != 0) {
          alignas(8) uint8_t abMax[nFixedWidth<Width>()];
          std::memcpy(abMax, lo, sizeof abMax);
          for (uint8_t* p = lo + w; p <= top; p += w)
            if (compare(p, abMax) > 0) pMax = p, std::memcpy(abMax, p, sizeof abMax);
        } else {
          for (uint8_t* p = lo + w; p <= top; p += w)
            if (compare(p, pMax) > 0) pMax = p;
        }
        if (pMax != top) exchange(pMax, top);
      }
    } else {
      uint8_t* pMiddle = lo + (nSize / 2) * w;
      if (pMiddle != lo) exchange(pMiddle, lo);
      uint8_t* pLow = lo;
      uint8_t* pHigh = hi + w;
      // The pivot stays at lo while the cursors move: records of a width
      // known at compile time compare against a copy held in registers.
      alignas(8) uint8_t abPivot[nFixedWidth<Width>() ? nFixedWidth<Width>() : 1];
      const uint8_t* pPivot = lo;
      if constexpr (nFixedWidth<Width>() != 0) {
        std::memcpy(abPivot, lo, nFixedWidth<Width>());
        pPivot = abPivot;
      }
      for (;;) {
        do pLow += w;
        while (pLow <= hi && compare(pLow, pPivot) <= 0);
        do pHigh -= w;
        while (pHigh > lo && compare(pHigh, pPivot) >= 0);
        if (pHigh < pLow) break;
        if (pHigh != pLow) exchange(pLow, pHigh);
      }
      if (pHigh != lo) exchange(lo, pHigh);
      // Sides lo .. pHigh - w and pLow .. hi: the larger waits on the stack.
      const bool bLeft = pHigh > lo + w;
      const bool bRight = pLow < hi;
      if (size_t(pHigh - lo) >= size_t(hi - pLow + w)) {
        if (bRight) {
          if (bLeft) aLow[nStack] = lo, aHigh[nStack++] = pHigh - w;
          lo = pLow;
          continue;
        }
        if (bLeft) {
          hi = pHigh - w;
          continue;
        }
      } else {
        if (bLeft) {
          if (bRight) aLow[nStack] = pLow, aHigh[nStack++] = hi;
          hi = pHigh - w;
          continue;
        }
        if (bRight) {
          lo = pLow;
          continue;
        }
      }
    }
    if (nStack == 0) return;
    --nStack;
    lo = aLow[nStack];
    hi = aHigh[nStack];
  }
}

// Exchanges two records of w bytes.
inline void SwapRecords(uint8_t* a, uint8_t* b, size_t w) {
  uint8_t buffer[64];
  while (w) {
    const size_t n = w < sizeof buffer ? w : sizeof buffer;
    std::memcpy(buffer, a, n);
    std::memcpy(a, b, n);
    std::memcpy(b, buffer, n);
    a += n, b += n, w -= n;
  }
}
