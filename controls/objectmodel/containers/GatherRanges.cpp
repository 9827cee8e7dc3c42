#include "controls/objectmodel/containers/GatherRanges.h"

#include <cstring>
#include <vector>

#include "common/containers/DynArray.h"

bool GatherRanges(CDynArray& array, uint32_t firstCount, const ElementRange* ranges, uint32_t rangeCount) noexcept {
  uint64_t count = array.nCount(), placed = firstCount;
  if (placed > count) return false;
  for (uint32_t i = 0; i < rangeCount; ++i) {
    if (uint64_t(ranges[i].start) + ranges[i].count > count) return false;
    placed += ranges[i].count;
  }
  if (placed > count) return false;
  size_t size = array.nElementSize();
  auto* block = static_cast<uint8_t*>(array.pData());
  try {
    std::vector<uint8_t> gathered(size_t(placed) * size);
    size_t at = size_t(firstCount) * size;
    if (at) std::memcpy(gathered.data(), block, at);
    for (uint32_t i = 0; i < rangeCount; ++i) {
      size_t bytes = size_t(ranges[i].count) * size;
      if (bytes) std::memcpy(gathered.data() + at, block + size_t(ranges[i].start) * size, bytes);
      at += bytes;
    }
    if (!gathered.empty()) std::memcpy(block, gathered.data(), gathered.size());
  } catch (...) {
    return false;
  }
  return true;
}
