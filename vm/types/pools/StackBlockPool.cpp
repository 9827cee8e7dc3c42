#include "vm/types/pools/StackBlockPool.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr uint32_t kSizeWord = sizeof(uint32_t);
// The two size words around the caller's bytes.
constexpr uint32_t kBlockOverhead = 2 * kSizeWord;
// Largest data size whose chunk buffer (twice the size) stays countable.
constexpr size_t kMaxDataBytes = 0x3fffffff;

uint32_t nWordAt(const uint8_t* p) noexcept {
  uint32_t n;
  std::memcpy(&n, p, sizeof n);
  return n;
}

void PutWord(uint8_t* p, uint32_t n) noexcept { std::memcpy(p, &n, sizeof n); }

}  // namespace

// Header and buffer in one allocation: the buffer starts with a sentinel
// word 0, then blocks {u32 total size (0 once freed), data, u32 total size}.
// The header's size keeps the buffer, and so every block's data, on a
// boundary of 8.
struct alignas(8) CStackBlockPool::SChunk {
  uint8_t* pStart;  // first byte after the sentinel
  uint8_t* pTop;    // next free byte
  uint32_t nFree;
  SChunk* pPrevious;
  uint32_t nHoles;  // freed blocks below the top
};

CStackBlockPool::~CStackBlockPool() {
  while (SChunk* pChunk = m_pNewest) {
    m_pNewest = pChunk->pPrevious;
    std::free(pChunk);
  }
}

CStackBlockPool::SChunk* CStackBlockPool::pNewChunk(uint32_t nDataBytes, SChunk* pPrevious) noexcept {
  const uint32_t nBuffer = std::max(2 * nDataBytes, kMinChunkBytes);
  void* pMemory = std::malloc(sizeof(SChunk) + nBuffer);
  if (!pMemory) return nullptr;
  auto* pChunk = static_cast<SChunk*>(pMemory);
  uint8_t* pBuffer = reinterpret_cast<uint8_t*>(pChunk + 1);
  PutWord(pBuffer, 0);
  *pChunk = {pBuffer + kSizeWord, pBuffer + kSizeWord, nBuffer - kSizeWord, pPrevious, 0};
  return pChunk;
}

void* CStackBlockPool::pAllocate(size_t nBytes) noexcept {
  if (nBytes > kMaxDataBytes) return nullptr;
  const uint32_t nData = (uint32_t(nBytes) + 7) & ~7u;
  const uint32_t nTotal = nData + kBlockOverhead;
  if (!m_pNewest || m_pNewest->nFree < nTotal) {
    SChunk* pChunk = pNewChunk(nData, m_pNewest);
    if (!pChunk) return nullptr;
    m_pNewest = pChunk;
  }
  uint8_t* pBlock = m_pNewest->pTop;
  PutWord(pBlock, nTotal);
  PutWord(pBlock + kSizeWord + nData, nTotal);
  m_pNewest->pTop += nTotal;
  m_pNewest->nFree -= nTotal;
  return pBlock + kSizeWord;
}

bool CStackBlockPool::bFreeIn(SChunk* pChunk, uint8_t* pBlock) noexcept {
  if (pBlock < pChunk->pStart || pBlock >= pChunk->pTop) {
    SChunk* pPrevious = pChunk->pPrevious;
    if (pPrevious && bFreeIn(pPrevious, pBlock)) {
      pChunk->pPrevious = pPrevious->pPrevious;
      std::free(pPrevious);
    }
    return false;
  }
  const uint32_t nTotal = nWordAt(pBlock);
  if (nTotal == 0) return false;  // given back already
  PutWord(pBlock, 0);
  if (pBlock + nTotal != pChunk->pTop) {
    ++pChunk->nHoles;
    return false;
  }
  pChunk->pTop = pBlock;
  pChunk->nFree += nTotal;
  // Blocks freed earlier that now lie just below the top go with it.
  while (pChunk->nHoles > 0) {
    const uint32_t nBelow = nWordAt(pChunk->pTop - kSizeWord);
    if (nBelow == 0) break;  // the sentinel
    uint8_t* pBelow = pChunk->pTop - nBelow;
    if (nWordAt(pBelow) != 0) break;  // in use
    pChunk->pTop = pBelow;
    pChunk->nFree += nBelow;
    --pChunk->nHoles;
  }
  return pChunk->pTop == pChunk->pStart;
}

void CStackBlockPool::Free(void* pBlock) noexcept {
  if (!pBlock || !m_pNewest) return;
  uint8_t* pHeader = static_cast<uint8_t*>(pBlock) - kSizeWord;
  if (bFreeIn(m_pNewest, pHeader) && m_pNewest->pPrevious) {
    SChunk* pEmpty = m_pNewest;
    m_pNewest = pEmpty->pPrevious;
    std::free(pEmpty);
  }
}

uint32_t CStackBlockPool::nChunkCount() const noexcept {
  uint32_t n = 0;
  for (const SChunk* p = m_pNewest; p; p = p->pPrevious) ++n;
  return n;
}

uint32_t CStackBlockPool::nNewestUsedBytes() const noexcept {
  return m_pNewest ? uint32_t(m_pNewest->pTop - m_pNewest->pStart) : 0;
}

namespace {

// Set once the thread's pool is gone at the thread's end (a plain flag
// stays readable while other thread-local objects are destroyed).
thread_local bool tbThreadPoolGone = false;

struct SThreadStackBlockPool {
  CStackBlockPool pool;
  ~SThreadStackBlockPool() { tbThreadPoolGone = true; }
};

}  // namespace

CStackBlockPool* pThreadStackBlockPool() noexcept {
  if (tbThreadPoolGone) return nullptr;
  thread_local SThreadStackBlockPool threadPool;
  return &threadPool.pool;
}

namespace {

// The word in front of a thread block that says where it came from, kept
// 8 bytes long so the caller's bytes stay on a boundary of 8.
enum : uint32_t { kFromThreadPool = 1, kFromHeap = 2 };
constexpr size_t kOriginBytes = 8;

}  // namespace

void* pAllocateThreadBlock(size_t nBytes) noexcept {
  if (nBytes > kMaxDataBytes) return nullptr;
  CStackBlockPool* pPool = pThreadStackBlockPool();
  void* pMemory = pPool ? pPool->pAllocate(nBytes + kOriginBytes) : std::malloc(nBytes + kOriginBytes);
  if (!pMemory) return nullptr;
  PutWord(static_cast<uint8_t*>(pMemory), pPool ? kFromThreadPool : kFromHeap);
  return static_cast<uint8_t*>(pMemory) + kOriginBytes;
}

void FreeThreadBlock(void* pBlock) noexcept {
  if (!pBlock) return;
  uint8_t* pMemory = static_cast<uint8_t*>(pBlock) - kOriginBytes;
  if (nWordAt(pMemory) == kFromHeap) {
    std::free(pMemory);
    return;
  }
  if (CStackBlockPool* pPool = pThreadStackBlockPool()) pPool->Free(pMemory);
}
