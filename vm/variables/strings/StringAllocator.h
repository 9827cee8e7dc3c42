#pragma once
#include <cstdint>
#include <mutex>

#include "common/strings/RefStringBlock.h"
#include "common/strings/StringAllocator.h"
#include "vm/types/pools/SpinLock.h"

// The one allocator of CRefString blocks of the process, handed to every
// library as the virtual machine's service 13. Blocks of the two pooled
// capacities are recycled through free lists of at most 20 blocks each;
// any thread may allocate, grow or free.
class CStringAllocator final : public IStringAllocator {
 public:
  static constexpr uint32_t kSmallCapacity = 104;
  static constexpr uint32_t kLargeCapacity = 1000;
  static constexpr uint32_t kMaxPooled = 20;

  CStringAllocator() noexcept = default;
  CStringAllocator(const CStringAllocator&) = delete;
  CStringAllocator& operator=(const CStringAllocator&) = delete;
  ~CStringAllocator();

  int32_t nLevel() noexcept override { return 2; }
  int32_t nAllocate(char** ppText, uint32_t nBytes) noexcept override { return nAllocateEx(ppText, nBytes, 0); }
  int32_t nReallocate(char** ppText, uint32_t nBytes) noexcept override {
    return nReallocateEx(ppText, nBytes, 0);
  }
  void Free(char* pText) noexcept override;
  int32_t nAllocateEx(char** ppText, uint32_t nBytes, uint32_t nFlags) noexcept override;
  int32_t nReallocateEx(char** ppText, uint32_t nBytes, uint32_t nFlags) noexcept override;

  uint32_t nSmallFree() const noexcept;
  uint32_t nLargeFree() const noexcept;

  // Capacity of a new block for a request (without the exact flag).
  static uint32_t nAllocationCapacity(uint32_t nBytes) noexcept;
  // Capacity of a grown block of capacity c for a request (without the exact flag).
  static uint32_t nReallocationCapacity(uint32_t nCapacity, uint32_t nBytes) noexcept;

 private:
  struct SFreeList {
    SRefStringHeader* pHead = nullptr;
    uint32_t nCount = 0;
  };
  SFreeList* pListFor(uint32_t nCapacity) noexcept;
  SRefStringHeader* pTakePooled(uint32_t nCapacity) noexcept;

  SFreeList m_small;
  SFreeList m_large;
  mutable CSpinLock m_lock;  // guards both lists; heap calls stay outside it
};

// The process's allocator (service 13), made on first use.
CStringAllocator& VmStringAllocator() noexcept;
