#pragma once
// A block of fixed-size cells threaded into a free list: each cell is an
// 8-byte header (the next free cell, the owning block) and its payload.
#include <cstdint>

struct PoolCellHeader {
  PoolCellHeader* nextFree;  // null in the last cell
  void* owner;               // the block the cell belongs to
};
static_assert(sizeof(void*) != 4 || sizeof(PoolCellHeader) == 8);

struct PoolBlock {
  uint8_t* cells = nullptr;
  uint32_t cellCount = 0;
  uint32_t freeCount = 0;
  PoolCellHeader* firstFree = nullptr;
};

// Allocates count cells of the payload size (plus their headers) in one
// block and threads them in address order; false when the allocation fails
// (the block is then unchanged). The cells name owner as their block.
bool InitBlockPool(PoolBlock& block, uint32_t payloadSize, uint32_t count, void* owner) noexcept;
