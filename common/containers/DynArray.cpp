#include "common/containers/DynArray.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

CDynArray::CDynArray(uint32_t elementSize, uint32_t growthStep)
    : m_elementSize(elementSize), m_growthStep(growthStep ? growthStep : 1) {}

CDynArray::~CDynArray() { free(m_block); }

bool CDynArray::bGrowBy(uint32_t step) {
  uint64_t bytes = (uint64_t(m_capacity) + step) * m_elementSize;
  if (bytes > SIZE_MAX) return false;
  void* block = realloc(m_block, size_t(bytes));
  if (!block && bytes) return false;
  m_block = static_cast<uint8_t*>(block);
  m_capacity += step;
  return true;
}

bool CDynArray::bGrow() {
  uint32_t step = m_growthStep;
  if (step == 1 && m_capacity > 100 && m_elementSize <= 256) step = 20;
  return bGrowBy(step);
}

bool CDynArray::bInitFilled(uint32_t n, const void* element) {
  uint64_t bytes = uint64_t(n) * m_elementSize;
  if (bytes > SIZE_MAX) return false;
  auto* block = static_cast<uint8_t*>(malloc(bytes ? size_t(bytes) : 1));
  if (!block) return false;
  for (uint32_t i = 0; i < n; ++i) memcpy(block + size_t(i) * m_elementSize, element, m_elementSize);
  free(m_block);
  m_block = block;
  m_count = m_capacity = n;
  return true;
}

void CDynArray::ShrinkToFit() {
  if (m_count == 0) {
    FreeAll();
    return;
  }
  if (void* block = realloc(m_block, size_t(m_count) * m_elementSize)) {
    m_block = static_cast<uint8_t*>(block);
    m_capacity = m_count;
  }
}

bool CDynArray::bAdd(const void* element) {
  if (m_count == m_capacity && !bGrow()) return false;
  memcpy(pAt(m_count++), element, m_elementSize);
  return true;
}

bool CDynArray::bInsertAt(const void* element, uint32_t index) {
  if (index > m_count) return false;
  if (m_count == m_capacity && !bGrow()) return false;
  memmove(pAt(index + 1), pAt(index), size_t(m_count - index) * m_elementSize);
  memcpy(pAt(index), element, m_elementSize);
  ++m_count;
  return true;
}

void CDynArray::RemoveAt(uint32_t index, uint32_t n) {
  if (index >= m_count) return;
  if (n > m_count - index) n = m_count - index;
  uint32_t after = m_count - index - n;
  if (after) memmove(pAt(index), pAt(index + n), size_t(after) * m_elementSize);
  m_count -= n;
}

bool CDynArray::bEnsureRoom(uint32_t n) {
  if (uint64_t(m_count) + n <= m_capacity) return true;
  uint64_t missing = uint64_t(m_count) + n - m_capacity;
  uint64_t step = (missing + m_growthStep - 1) / m_growthStep * m_growthStep;
  return step <= UINT32_MAX - m_capacity && bGrowBy(uint32_t(step));
}

void CDynArray::Swap(uint32_t a, uint32_t b) {
  if (a >= m_count || b >= m_count || a == b) return;
  uint8_t small[256];
  uint8_t* temporary = m_elementSize <= sizeof small ? small : static_cast<uint8_t*>(malloc(m_elementSize));
  if (!temporary) return;
  memcpy(temporary, pAt(a), m_elementSize);
  memcpy(pAt(a), pAt(b), m_elementSize);
  memcpy(pAt(b), temporary, m_elementSize);
  if (temporary != small) free(temporary);
}

void CDynArray::Move(uint32_t from, uint32_t to) {
  if (from >= m_count || to >= m_count || from == to) return;
  uint8_t small[256];
  uint8_t* temporary = m_elementSize <= sizeof small ? small : static_cast<uint8_t*>(malloc(m_elementSize));
  if (!temporary) return;
  memcpy(temporary, pAt(from), m_elementSize);
  if (from < to)
    memmove(pAt(from), pAt(from + 1), size_t(to - from) * m_elementSize);
  else
    memmove(pAt(to + 1), pAt(to), size_t(from - to) * m_elementSize);
  memcpy(pAt(to), temporary, m_elementSize);
  if (temporary != small) free(temporary);
}

void CDynArray::FreeAll() {
  free(m_block);
  m_block = nullptr;
  m_count = m_capacity = 0;
}

void CDynArray::Init(uint32_t elementSize, uint32_t growthStep, uint32_t) {
  FreeAll();
  m_elementSize = elementSize;
  m_growthStep = growthStep ? growthStep : 1;
}

void CDynArray::SetAt(const void* element, uint32_t index) {
  if (element && index < m_capacity) memcpy(pAt(index), element, m_elementSize);
}
