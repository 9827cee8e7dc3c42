#pragma once
// The field heap: the private heap on which field objects live. Each field
// block remembers its heap, so a field freed after the library's end still
// goes back to the heap it came from. The library's end retires the heap:
// it goes at once when no field is left on it, else with the last field the
// machine still held, so no field ever outlives its memory. Plain blocks
// keep no heap alive: they go with it.
#include <cstddef>
#include <mutex>
#include <unordered_set>

class CFieldHeap {
 public:
  static constexpr size_t kInitialSize = 0x10000;

  CFieldHeap() = default;
  CFieldHeap(const CFieldHeap&) = delete;
  CFieldHeap& operator=(const CFieldHeap&) = delete;

  // Null when memory runs out.
  void* pAllocate(size_t bytes) noexcept;
  // Frees a block of this heap; other pointers are ignored.
  void Free(void* block) noexcept;
  size_t nBlockCount() const noexcept;
  // Destroys the heap now when it holds no field, else once its last field
  // is freed.
  void Retire() noexcept;

  // Blocks that know their heap (field objects).
  static void* pAllocateOwned(CFieldHeap* heap, size_t bytes) noexcept;
  static void FreeOwned(void* block) noexcept;

 private:
  ~CFieldHeap();
  void FreeBlock(void* block, bool owned) noexcept;
  mutable std::mutex lock_;
  std::unordered_set<void*> blocks_;
  size_t owned_ = 0;
  bool retired_ = false;
};
