#pragma once
// A pool for short-lived blocks that are mostly freed in the reverse order
// of their allocation (frames of calls and what they hold). Blocks are cut
// from large chunks with a moving top: allocating bumps the top, freeing
// the newest block moves it back, and a block freed out of order is merged
// once every block above it is freed. A pool belongs to one thread.
#include <cstddef>
#include <cstdint>

class CStackBlockPool {
 public:
  // Smallest chunk buffer; a larger request opens a chunk of twice its size.
  static constexpr uint32_t kMinChunkBytes = 10480;

  CStackBlockPool() noexcept = default;
  ~CStackBlockPool();
  CStackBlockPool(const CStackBlockPool&) = delete;
  CStackBlockPool& operator=(const CStackBlockPool&) = delete;

  // The caller's bytes, aligned to 8 and raised to a multiple of 8; null
  // when memory runs out or the count cannot be held.
  void* pAllocate(size_t nBytes) noexcept;
  // Gives a block back; null, and a block already given back, are ignored.
  void Free(void* pBlock) noexcept;

  // Chunks held (the newest stays when empty) and bytes in use in the
  // newest, blocks' size words included.
  uint32_t nChunkCount() const noexcept;
  uint32_t nNewestUsedBytes() const noexcept;

 private:
  struct SChunk;
  static SChunk* pNewChunk(uint32_t nDataBytes, SChunk* pPrevious) noexcept;
  // Frees the block in the chunk or an older one; true when the chunk is
  // left empty.
  static bool bFreeIn(SChunk* pChunk, uint8_t* pBlock) noexcept;

  SChunk* m_pNewest = nullptr;
};

// The calling thread's pool, made on first use; null once it is gone at
// the thread's end (callers then use the heap).
CStackBlockPool* pThreadStackBlockPool() noexcept;
// A block of the calling thread's pool, or of the heap once that pool is
// gone; null when memory runs out. FreeThreadBlock gives either kind back
// (a block of a pool that went with its thread is left: its memory went
// with it).
void* pAllocateThreadBlock(size_t nBytes) noexcept;
void FreeThreadBlock(void* pBlock) noexcept;
