#pragma once
// CAttributeList: the attribute list of a declaration in compiled code. The
// stored chunk is a u32 size followed by that many bytes, which begin with
// the u32 attribute count; the list keeps the chunk for the code that
// interprets the attributes.
#include <cstdint>
#include <vector>

class CBinaryStream;

class CAttributeList {
 public:
  uint32_t nCount() const noexcept { return m_nCount; }
  const std::vector<uint8_t>& Items() const noexcept { return m_items; }

  // Reads a chunk into a new list at *ppList (an old list there is
  // deleted first); false, with *ppList null, when it cannot be read.
  static bool bRead(CAttributeList** ppList, CBinaryStream& stream) noexcept;

 private:
  uint32_t m_nCount = 0;
  std::vector<uint8_t> m_items;  // the attribute records behind the count
};
