#pragma once
// The field heap: the private heap on which field objects live. Destroying
// it frees every block still allocated, so no field outlives the library.
#include <cstddef>
#include <mutex>
#include <unordered_set>

class CFieldHeap {
 public:
  static constexpr size_t kInitialSize = 0x10000;

  CFieldHeap() = default;
  CFieldHeap(const CFieldHeap&) = delete;
  CFieldHeap& operator=(const CFieldHeap&) = delete;
  ~CFieldHeap();

  // Null when memory runs out.
  void* pAllocate(size_t bytes) noexcept;
  // Frees a block of this heap; other pointers are ignored.
  void Free(void* block) noexcept;
  size_t nBlockCount() const noexcept;

 private:
  mutable std::mutex lock_;
  std::unordered_set<void*> blocks_;
};
