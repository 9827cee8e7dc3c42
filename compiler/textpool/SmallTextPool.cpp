/*
 * Serves small texts from blocks of equal slots and passes larger requests to the heap. A header
 * in front of each piece names its owning block, or null for the heap, so Free needs only the
 * pointer. The blocks form a ring from m_first, and m_current is a block with a free slot, or null
 * when none has one; the pool's methods change both under m_lock. The free functions at the end
 * work on a pool given to them or on the library pool.
 */
#include "compiler/textpool/SmallTextPool.h"

#include "compiler/frontend/support/BlockPool.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// The 8-byte header in front of every block handed out; its owner is the
// block descriptor, or null for a heap block.
using SlotHeader = PoolCellHeader;

std::atomic<CSmallTextPool*> gLibraryPool{nullptr};

}  // namespace

struct CSmallTextPool::Block {
  PoolBlock cells;
  // A new block is a ring of its own; next == this is how the code recognises the only block.
  Block* next = this;
  Block* previous = this;
};

CSmallTextPool::~CSmallTextPool() {
  // Every block of the ring goes back to the heap, not only the first.
  while (m_first) {
    Block* block = m_first;
    // Moves on before the block is unlinked and freed; the last one leaves null and ends the loop.
    m_first = block->next == block ? nullptr : block->next;
    Unlink(block);
    std::free(block->cells.cells);
    delete block;
  }
}

CSmallTextPool::Block* CSmallTextPool::pNewBlock() noexcept {
  auto* block = new (std::nothrow) Block;
  if (!block) return nullptr;
  // The block passes itself as the owner, which Free later casts back to Block.
  if (!InitBlockPool(block->cells, kItemSize, kItemsPerBlock, block)) {
    delete block;
    return nullptr;
  }
  if (m_first) {  // into the ring just before the first block
    block->next = m_first;
    block->previous = m_first->previous;
    m_first->previous->next = block;
    m_first->previous = block;
  } else {
    m_first = block;
  }
  return block;
}

CSmallTextPool::Block* CSmallTextPool::pNextWithFree(Block* after) noexcept {
  // The block passed in is where the walk stops and is not itself examined.
  for (Block* block = after->next; block != after; block = block->next)
    if (block->cells.freeCount) return block;
  return nullptr;
}

void CSmallTextPool::Unlink(Block* block) noexcept {
  block->previous->next = block->next;
  block->next->previous = block->previous;
}

bool CSmallTextPool::bPrepare() noexcept {
  std::lock_guard lock(m_lock);
  // Makes a block ahead of the first request without taking a slot from it.
  if (!m_current) m_current = pNewBlock();
  return m_current != nullptr;
}

void* CSmallTextPool::pAlloc(uint32_t size) noexcept {
  std::lock_guard lock(m_lock);
  if (size > kItemSize) {
    auto* header = static_cast<SlotHeader*>(std::malloc(sizeof(SlotHeader) + size));
    if (!header) return nullptr;
    *header = {nullptr, nullptr};
    return header + 1;
  }
  // A block whose items could not be allocated is never kept.
  if (!m_current && !(m_current = pNewBlock())) return nullptr;
  Block* block = m_current;
  SlotHeader* slot = block->cells.firstFree;
  block->cells.firstFree = slot->nextFree;
  // Null here means that every block is full, and the next small request makes a new one.
  if (--block->cells.freeCount == 0) m_current = pNextWithFree(block);
  return slot + 1;
}

void CSmallTextPool::Free(void* pointer) noexcept {
  std::lock_guard lock(m_lock);
  if (!pointer) return;
  SlotHeader* slot = static_cast<SlotHeader*>(pointer) - 1;
  if (!slot->owner) {
    std::free(slot);
    return;
  }
  Block* block = static_cast<Block*>(slot->owner);
  slot->nextFree = block->cells.firstFree;
  block->cells.firstFree = slot;
  ++block->cells.freeCount;
  if (!m_current) m_current = block;
  // A block whose slots are all free goes back to the heap unless it is the only one, so an idle
  // pool keeps one block.
  if (block->cells.freeCount < block->cells.cellCount || block->next == block) return;
  // Must come before Unlink: the search ends on meeting this block again, which could not happen
  // once it is out of the ring.
  if (m_current == block) m_current = pNextWithFree(block);
  // The ring has at least two blocks here, so the previous one stays valid as first.
  if (m_first == block) m_first = block->previous;
  Unlink(block);
  std::free(block->cells.cells);
  delete block;
}

uint32_t CSmallTextPool::nBlockCount() noexcept {
  std::lock_guard lock(m_lock);
  if (!m_first) return 0;
  uint32_t count = 1;
  for (Block* block = m_first->next; block != m_first; block = block->next) ++count;
  return count;
}

// The acquire load pairs with the release store below, so a thread that sees the pointer also sees
// the pool set up before it was stored.
CSmallTextPool* pLibraryTextPool() noexcept { return gLibraryPool.load(std::memory_order_acquire); }
void SetLibraryTextPool(CSmallTextPool* pool) noexcept { gLibraryPool.store(pool, std::memory_order_release); }

void* pAllocPooled(CSmallTextPool* pool, uint32_t size) noexcept { return pool ? pool->pAlloc(size) : nullptr; }

void FreePooled(CSmallTextPool* pool, void* pointer) noexcept {
  if (pool) pool->Free(pointer);
}

char16_t* pszPoolDup(const char16_t* text) noexcept {
  // An empty text gives null, just as a failed allocation does.
  if (!text || !*text) return nullptr;
  size_t n = 0;
  while (text[n]) ++n;
  auto* copy = static_cast<char16_t*>(pAllocPooled(pLibraryTextPool(), uint32_t((n + 1) * sizeof(char16_t))));
  if (copy) std::memcpy(copy, text, (n + 1) * sizeof(char16_t));
  return copy;
}

char16_t* pszPoolDupN(int32_t n, const char16_t* text) noexcept {
  if (n <= 0 || !text) return nullptr;
  // Room for n units and the terminator: n = 5 takes 12 bytes.
  auto* copy = static_cast<char16_t*>(pAllocPooled(pLibraryTextPool(), uint32_t(n) * 2 + 2));
  if (!copy) return nullptr;
  int32_t i = 0;
  for (; i < n && text[i]; ++i) copy[i] = text[i];
  // Fills up to and including unit n, so with n = 5 the text ab is followed by four zero units.
  for (; i <= n; ++i) copy[i] = 0;
  return copy;
}
