#include "controls/objectmodel/containers/LinearSearch.h"

const void* pLinearSearch(const void* key, const void* first, const uint32_t* count, size_t size,
                          ElementCompare compare) noexcept {
  const auto* element = static_cast<const unsigned char*>(first);
  for (uint32_t i = 0; i < *count; ++i, element += size)
    if (compare(key, element) == 0) return element;
  return nullptr;
}
