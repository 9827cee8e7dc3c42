#pragma once
// Reorders a growable array (tables reorder their rows with it): its first
// firstCount elements, then the elements of each range in the given order,
// are placed one after another at the front; the elements after the placed
// block keep their positions.
#include <cstdint>

class CDynArray;

struct ElementRange {
  uint32_t start, count;
};

// False, the array unchanged, when a range or the placed block passes the
// array's count, or memory runs out.
bool GatherRanges(CDynArray& array, uint32_t firstCount, const ElementRange* ranges, uint32_t rangeCount) noexcept;
