#pragma once
// CSizedArray: a growable array of elements of one size (item lists, memo
// slots, text spans, word positions). New elements are zero. Touching an
// element beyond the end grows the storage to n + (n + 1) / 2 + 1
// elements and the count to n + 1. The storage throws std::bad_alloc when
// memory runs out (inside the engine only).
#include <cstddef>
#include <cstdint>

class CSizedArray {
 public:
  explicit CSizedArray(uint32_t elementSize) noexcept : m_elementSize(elementSize ? elementSize : 1) {}
  ~CSizedArray() { FreeAll(); }
  CSizedArray(const CSizedArray&) = delete;
  CSizedArray& operator=(const CSizedArray&) = delete;

  // Sets the count, zero-filling new elements (storage grows exactly).
  void SetSize(uint32_t count);
  // The address of element n, growing the array when n is past the end.
  uint8_t* ElementAtGrow(uint32_t n);
  // Element n below the count, else null.
  uint8_t* pAt(uint32_t n) const noexcept { return n < m_count ? m_data + size_t(n) * m_elementSize : nullptr; }
  void FreeAll() noexcept;

  uint32_t nCount() const noexcept { return m_count; }
  uint32_t nAllocated() const noexcept { return m_allocated; }
  uint32_t nElementSize() const noexcept { return m_elementSize; }
  uint8_t* pData() const noexcept { return m_data; }

 private:
  void Reserve(uint32_t allocated);

  uint32_t m_elementSize;
  uint8_t* m_data = nullptr;
  uint32_t m_count = 0;
  uint32_t m_allocated = 0;
};

// Allocation that throws std::bad_alloc when memory runs out.
void* pMemAlloc(size_t size);
void* pMemRealloc(void* block, size_t size);
