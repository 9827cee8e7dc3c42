#include "database/foundation/SizedArray.h"

#include <cstdlib>
#include <cstring>
#include <new>

void* pMemAlloc(size_t size) {
  void* block = std::malloc(size ? size : 1);
  if (!block) throw std::bad_alloc();
  return block;
}

void* pMemRealloc(void* block, size_t size) {
  void* grown = std::realloc(block, size ? size : 1);
  if (!grown) throw std::bad_alloc();
  return grown;
}

void CSizedArray::Reserve(uint32_t allocated) {
  if (uint64_t(allocated) * m_elementSize > SIZE_MAX / 2) throw std::bad_alloc();
  m_data = static_cast<uint8_t*>(pMemRealloc(m_data, size_t(allocated) * m_elementSize));
  if (allocated > m_allocated)
    std::memset(m_data + size_t(m_allocated) * m_elementSize, 0, size_t(allocated - m_allocated) * m_elementSize);
  m_allocated = allocated;
}

void CSizedArray::SetSize(uint32_t count) {
  if (count > m_allocated) Reserve(count);
  if (count > m_count)
    std::memset(m_data + size_t(m_count) * m_elementSize, 0, size_t(count - m_count) * m_elementSize);
  m_count = count;
}

uint8_t* CSizedArray::ElementAtGrow(uint32_t n) {
  if (n >= m_allocated) {
    const uint64_t grown = uint64_t(n) + (uint64_t(n) + 1) / 2 + 1;
    if (grown > UINT32_MAX) throw std::bad_alloc();
    Reserve(uint32_t(grown));
  }
  if (n >= m_count) {
    std::memset(m_data + size_t(m_count) * m_elementSize, 0, size_t(n + 1 - m_count) * m_elementSize);
    m_count = n + 1;
  }
  return m_data + size_t(n) * m_elementSize;
}

void CSizedArray::FreeAll() noexcept {
  std::free(m_data);
  m_data = nullptr;
  m_count = m_allocated = 0;
}
