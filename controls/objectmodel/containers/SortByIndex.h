#pragma once
// Sorts positions 0..count-1 of an object reached only through compare
// (positive when i sorts after j) and swap: a quicksort with the middle
// element as pivot, pending ranges on an explicit stack instead of
// recursion, and insertion sort for ranges of at most 7 elements.
#include <cstdint>

using IndexCompare = int32_t (*)(void* object, int32_t i, int32_t j);
using IndexSwap = void (*)(void* object, int32_t i, int32_t j);

void SortByIndex(void* object, int32_t count, IndexCompare compare, IndexSwap swap);
