// A string allocator that hands out blocks of up to a limit through the
// allocator bound before it and refuses larger ones, as memory running out
// would. Bind it with BindStringAllocator for the test and unbind it (null)
// before it goes.
#pragma once

#include <cstdint>

#include "common/strings/StringAllocator.h"

class CLimitedStringAllocator final : public IStringAllocator {
 public:
  explicit CLimitedStringAllocator(uint32_t limit) noexcept : m_limit(limit) {}
  int32_t nLevel() noexcept override { return 2; }
  int32_t nAllocate(char** pp, uint32_t n) noexcept override { return nAllocateEx(pp, n, 0); }
  int32_t nReallocate(char** pp, uint32_t n) noexcept override { return nReallocateEx(pp, n, 0); }
  void Free(char* text) noexcept override { m_heap->Free(text); }
  int32_t nAllocateEx(char** pp, uint32_t n, uint32_t flags) noexcept override {
    return n > m_limit ? kNoMemory : m_heap->nAllocateEx(pp, n, flags);
  }
  int32_t nReallocateEx(char** pp, uint32_t n, uint32_t flags) noexcept override {
    return n > m_limit ? kNoMemory : m_heap->nReallocateEx(pp, n, flags);
  }

 private:
  static constexpr int32_t kNoMemory = 100;
  uint32_t m_limit;
  IStringAllocator* m_heap = pBoundStringAllocator();
};
