#pragma once
// The frame allocator of a call context: 8-byte aligned blocks taken in
// order from chained chunks; the last block taken is the first given back,
// and a chunk that empties is freed.
#include <cstddef>
#include <cstdint>

class CFrameAllocator {
 public:
  CFrameAllocator() = default;
  CFrameAllocator(const CFrameAllocator&) = delete;
  CFrameAllocator& operator=(const CFrameAllocator&) = delete;
  ~CFrameAllocator();

  // Null when no memory is left.
  void* pAlloc(size_t nBytes) noexcept;
  // Gives back the last block taken (null is ignored).
  void Free(void* pBlock) noexcept;

 private:
  struct SChunk;
  SChunk* m_pChunk = nullptr;  // the current chunk; earlier ones chained behind it
};
