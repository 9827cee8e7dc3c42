#include "common/containers/FlaggedPtrArray.h"

#include <cstdlib>
#include <cstring>

bool CFlaggedPtrArray::bInit(uint32_t n) {
  Clear();
  auto** pointers = static_cast<void**>(calloc(n ? n : 1, sizeof(void*)));
  auto* flags = static_cast<uint32_t*>(calloc(n ? n : 1, sizeof(uint32_t)));
  if (!pointers || !flags) {
    free(pointers);
    free(flags);
    return false;
  }
  m_pointers = pointers;
  m_flags = flags;
  m_capacity = n;
  return true;
}

bool CFlaggedPtrArray::bGrowTo(uint32_t n) {
  uint64_t capacity = uint64_t(n) + m_growthStep;
  if (capacity > UINT32_MAX / sizeof(void*)) return false;
  auto** pointers = static_cast<void**>(realloc(m_pointers, size_t(capacity) * sizeof(void*)));
  if (!pointers) return false;
  m_pointers = pointers;
  auto* flags = static_cast<uint32_t*>(realloc(m_flags, size_t(capacity) * sizeof(uint32_t)));
  if (!flags) return false;  // the larger pointer block is kept unused
  m_flags = flags;
  if (capacity > m_capacity) {
    memset(m_pointers + m_capacity, 0, size_t(capacity - m_capacity) * sizeof(void*));
    memset(m_flags + m_capacity, 0, size_t(capacity - m_capacity) * sizeof(uint32_t));
  }
  m_capacity = uint32_t(capacity);
  return true;
}

bool CFlaggedPtrArray::bGrow() { return bGrowTo(m_capacity); }

void CFlaggedPtrArray::Clear() {
  free(m_pointers);
  free(m_flags);
  m_pointers = nullptr;
  m_flags = nullptr;
  m_capacity = m_count = 0;
}

void** CFlaggedPtrArray::pSetAt(uint32_t index) {
  if (index >= m_capacity && !bGrowTo(index)) return nullptr;
  if (m_count < index + 1) m_count = index + 1;
  m_flags[index] = 1;
  return &m_pointers[index];
}
