#pragma once
// The sorter of array rows, collection members and associative arrays: n
// records of w bytes sorted in place without recursion (a stack of
// partitions, the smaller side first), the middle record as pivot, and a
// selection from the top for partitions of at most 8 records. Not stable.
// The comparison answers <0, 0, >0; the exchange swaps two records (and
// whatever the caller tracks beside them).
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

// Sorts the records of one partition by heap sort: the bound on the work
// when partitions keep coming out lopsided.
template <class Compare, class Exchange>
void HeapSortRecords(uint8_t* lo, size_t n, size_t w, Compare& compare, Exchange& exchange) {
  const auto at = [lo, w](size_t i) { return lo + i * w; };
  const auto sift = [&](size_t root, size_t end) {
    for (size_t child; (child = 2 * root + 1) < end; root = child) {
      if (child + 1 < end && compare(at(child), at(child + 1)) < 0) ++child;
      if (compare(at(root), at(child)) >= 0) return;
      exchange(at(root), at(child));
    }
  };
  for (size_t i = n / 2; i-- > 0;) sift(i, n);
  for (size_t end = n - 1; end > 0; --end) {
    exchange(lo, at(end));
    sift(0, end);
  }
}

// Width is a type that converts to the record width: size_t, or a
// std::integral_constant for widths known at compile time.
//
// Both cursors stop on records equal to the pivot, so runs of equal records
// are split in the middle rather than peeled off one by one; a partition
// nested deeper than twice the log of the count is heap sorted. The work is
// so bounded by n log n comparisons whatever the records and whatever the
// comparison answers; the cursors never leave the partition even when the
// comparison contradicts itself.
template <class Width, class Compare, class Exchange>
void QuickSortRecords(uint8_t* pBase, size_t n, Width width, Compare&& compare, Exchange&& exchange) {
  const size_t w = width;
  if (n < 2 || w == 0) return;
  struct SPartition {
    uint8_t* lo;
    uint8_t* hi;
    uint32_t nDepth;
  };
  SPartition aStack[32];  // the larger side waits: never more than log2(n) < 32
  int nStack = 0;
  uint32_t nDepthLimit = 0;
  for (size_t m = n; m > 1; m /= 2) nDepthLimit += 2;
  uint8_t* lo = pBase;
  uint8_t* hi = pBase + (n - 1) * w;
  uint32_t nDepth = 0;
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
    } else if (nDepth >= nDepthLimit) {
      HeapSortRecords(lo, nSize, w, compare, exchange);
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
        while (pLow < hi && compare(pLow, pPivot) < 0);
        do pHigh -= w;
        while (pHigh > lo && compare(pHigh, pPivot) > 0);
        if (pHigh <= pLow) break;
        exchange(pLow, pHigh);
      }
      if (pHigh != lo) exchange(lo, pHigh);
      // Sides lo .. pHigh - w and pHigh + w .. hi: the larger waits on the stack.
      uint8_t* pLeftTop = pHigh - w;
      uint8_t* pRightBottom = pHigh + w;
      const bool bLeft = pHigh > lo + w;
      const bool bRight = pRightBottom < hi;
      ++nDepth;
      if (bLeft && bRight) {
        if (size_t(pHigh - lo) >= size_t(hi - pHigh)) {
          aStack[nStack++] = {lo, pLeftTop, nDepth};
          lo = pRightBottom;
        } else {
          aStack[nStack++] = {pRightBottom, hi, nDepth};
          hi = pLeftTop;
        }
        continue;
      }
      if (bLeft) {
        hi = pLeftTop;
        continue;
      }
      if (bRight) {
        lo = pRightBottom;
        continue;
      }
    }
    if (nStack == 0) return;
    --nStack;
    lo = aStack[nStack].lo;
    hi = aStack[nStack].hi;
    nDepth = aStack[nStack].nDepth;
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
