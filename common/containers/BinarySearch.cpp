#include "common/containers/BinarySearch.h"

#include <cstddef>

void* pBinarySearch(const void* key, const void* base, uint32_t count, uint32_t elementSize,
                    BinarySearchCompare compare) {
  const auto* low = static_cast<const uint8_t*>(base);
  while (count > 0) {
    // The middle element: n/2 from the low end (n odd) or n/2 - 1 (n even).
    uint32_t half = (count & 1) ? count / 2 : count / 2 - 1;
    const uint8_t* middle = low + size_t(half) * elementSize;
    int result = compare(key, middle);
    if (result == 0) return const_cast<uint8_t*>(middle);
    if (result < 0) {
      count = half;
    } else {
      low = middle + elementSize;
      count -= half + 1;
    }
  }
  return nullptr;
}
