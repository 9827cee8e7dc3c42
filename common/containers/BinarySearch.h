#pragma once
// Search of a sorted array the way bsearch halves it.
#include <cstdint>

using BinarySearchCompare = int (*)(const void* key, const void* element);
void* pBinarySearch(const void* key, const void* base, uint32_t count, uint32_t elementSize,
                    BinarySearchCompare compare);
