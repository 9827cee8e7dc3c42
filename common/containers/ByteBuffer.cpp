#include "common/containers/ByteBuffer.h"

#include <cstdlib>
#include <cstring>

CByteBuffer::~CByteBuffer() { free(m_data); }

bool CByteBuffer::bSetSize(uint32_t n) {
  if (n == m_size) return true;
  free(m_data);
  m_data = n ? static_cast<uint8_t*>(malloc(n)) : nullptr;
  m_size = m_data ? n : 0;
  return m_data || !n;
}

bool CByteBuffer::Assign(const void* bytes, uint32_t n) {
  if (!bSetSize(n)) return false;
  if (n && bytes) memcpy(m_data, bytes, n);
  return true;
}
