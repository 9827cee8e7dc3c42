/*
 * Serves blocks by moving a fill mark through the newest chunk, chaining a new chunk when the
 * request does not fit. Blocks must come back in reverse order, because Free sets back the mark of
 * the newest chunk alone.
 */
#include "vm/types/frames/FrameAllocator.h"

#include <cstdlib>

namespace {

constexpr size_t kChunkBytes = 16 * 1024;
constexpr size_t Align8(size_t n) { return (n + 7) & ~size_t(7); }

}  // namespace

struct CFrameAllocator::SChunk {
  SChunk* pPrevious;
  size_t nCapacity;
  size_t nUsed;  // bytes taken after the header
  uint8_t* pData() { return reinterpret_cast<uint8_t*>(this) + Align8(sizeof(SChunk)); }
};

CFrameAllocator::~CFrameAllocator() {
  while (m_pChunk) {
    SChunk* pPrevious = m_pChunk->pPrevious;
    std::free(m_pChunk);
    m_pChunk = pPrevious;
  }
}

void* CFrameAllocator::pAlloc(size_t nBytes) noexcept {
  // A request for 0 bytes still takes 8, so that each block has its own address; 9 bytes take 16.
  const size_t nNeeded = Align8(nBytes ? nBytes : 1);
  if (!m_pChunk || m_pChunk->nCapacity - m_pChunk->nUsed < nNeeded) {
    // A request above 16 KB gets a chunk of exactly its rounded size.
    const size_t nCapacity = nNeeded > kChunkBytes ? nNeeded : kChunkBytes;
    auto* pChunk = static_cast<SChunk*>(std::malloc(Align8(sizeof(SChunk)) + nCapacity));
    if (!pChunk) return nullptr;
    *pChunk = SChunk{m_pChunk, nCapacity, 0};
    m_pChunk = pChunk;
  }
  void* pBlock = m_pChunk->pData() + m_pChunk->nUsed;
  m_pChunk->nUsed += nNeeded;
  return pBlock;
}

void CFrameAllocator::Free(void* pBlock) noexcept {
  if (!pBlock || !m_pChunk) return;
  m_pChunk->nUsed = size_t(static_cast<uint8_t*>(pBlock) - m_pChunk->pData());
  // The chunk's first block came back, so the chunk before it becomes current again.
  if (m_pChunk->nUsed == 0) {
    SChunk* pPrevious = m_pChunk->pPrevious;
    std::free(m_pChunk);
    m_pChunk = pPrevious;
  }
}
