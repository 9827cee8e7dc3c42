#include "compiler/frontend/support/BlockPool.h"

#include <cstdlib>

bool InitBlockPool(PoolBlock& block, uint32_t payloadSize, uint32_t count, void* owner) noexcept {
  if (count == 0) return false;
  size_t cellSize = sizeof(PoolCellHeader) + payloadSize;
  auto* cells = static_cast<uint8_t*>(std::malloc(cellSize * count));
  if (!cells) return false;
  for (uint32_t i = 0; i < count; ++i) {
    auto* cell = reinterpret_cast<PoolCellHeader*>(cells + cellSize * i);
    cell->nextFree = i + 1 < count ? reinterpret_cast<PoolCellHeader*>(cells + cellSize * (i + 1)) : nullptr;
    cell->owner = owner;
  }
  block.cells = cells;
  block.cellCount = count;
  block.freeCount = count;
  block.firstFree = reinterpret_cast<PoolCellHeader*>(cells);
  return true;
}
