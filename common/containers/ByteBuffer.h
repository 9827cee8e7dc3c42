#pragma once
// Raw byte block; resizing does not keep the contents.
#include <cstdint>

class CByteBuffer {
public:
  CByteBuffer() = default;
  CByteBuffer(const void* bytes, uint32_t n) { Assign(bytes, n); }
  CByteBuffer(const CByteBuffer&) = delete;
  CByteBuffer& operator=(const CByteBuffer&) = delete;
  virtual ~CByteBuffer();            // 0
  virtual bool bSetSize(uint32_t n); // 1: exactly n bytes (none for 0)
  // Exactly n bytes holding a copy of bytes; false when memory runs out.
  bool Assign(const void* bytes, uint32_t n);
  uint8_t* pData() const { return m_data; }
  uint32_t nSize() const { return m_size; }

private:
  uint8_t* m_data = nullptr;
  uint32_t m_size = 0;
};
