#pragma once
// A search element by element with a comparison routine, for arrays that
// are not sorted.
#include <cstddef>
#include <cstdint>

using ElementCompare = int32_t (*)(const void* key, const void* element);

// The first of the *count elements (each `size` bytes from `first`) that
// the comparison finds equal to the key (answers 0), or null.
const void* pLinearSearch(const void* key, const void* first, const uint32_t* count, size_t size,
                          ElementCompare compare) noexcept;
