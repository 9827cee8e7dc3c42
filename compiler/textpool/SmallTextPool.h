#pragma once
// The library-wide pool of small blocks that short texts of the compiler come
// from (names, interned operand texts, cache keys), with a plain heap
// fallback for larger requests. Every block carries an 8-byte header in
// front of the caller's pointer (free-list link, owning block descriptor or
// 0 for a heap block), so one release serves both. All operations take the
// pool's lock.
#include <cstdint>
#include <mutex>

class CSmallTextPool {
 public:
  static constexpr uint32_t kItemSize = 20;
  static constexpr uint32_t kItemsPerBlock = 100;

  CSmallTextPool() = default;
  CSmallTextPool(const CSmallTextPool&) = delete;
  CSmallTextPool& operator=(const CSmallTextPool&) = delete;
  ~CSmallTextPool();

  // Prepares the first block; false when memory is short.
  bool bPrepare() noexcept;
  void* pAlloc(uint32_t size) noexcept;
  void Free(void* pointer) noexcept;
  uint32_t nBlockCount() noexcept;

 private:
  struct Block;
  Block* pNewBlock() noexcept;
  Block* pNextWithFree(Block* after) noexcept;
  void Unlink(Block* block) noexcept;

  Block* m_first = nullptr;
  Block* m_current = nullptr;
  std::mutex m_lock;
};

// The library's pool (made by the library start; null before or when it
// could not be made).
CSmallTextPool* pLibraryTextPool() noexcept;
void SetLibraryTextPool(CSmallTextPool* pool) noexcept;

void* pAllocPooled(CSmallTextPool* pool, uint32_t size) noexcept;
void FreePooled(CSmallTextPool* pool, void* pointer) noexcept;
// Pooled copies from the library's pool; null for a null or empty text (n 0)
// or when memory is short. Free them with FreePooled.
char16_t* pszPoolDup(const char16_t* text) noexcept;
char16_t* pszPoolDupN(int32_t n, const char16_t* text) noexcept;
