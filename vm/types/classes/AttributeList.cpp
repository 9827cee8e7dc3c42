/*
 * Reads an attribute chunk as raw bytes and decodes records only when one is looked up. bRead
 * checks the chunk size alone; bFind walks the records from the start on each call and checks
 * every length before using it, and bHas and bText rest on it.
 */
#include "vm/types/classes/AttributeList.h"

#include <new>

#include "common/binarystream/BinaryStream.h"

bool CAttributeList::bRead(CAttributeList** ppList, CBinaryStream& stream) noexcept {
  delete *ppList;
  *ppList = nullptr;
  const uint32_t nSize = stream.ReadInt32();
  // The size includes the 4-byte count, so 4 means a list without records.
  if (stream.bReadPastEnd() || nSize < 4 || nSize > stream.nRemaining()) return false;
  auto* pList = new (std::nothrow) CAttributeList;
  if (!pList) return false;
  pList->m_nCount = stream.ReadInt32();
  pList->m_items.resize(nSize - 4);
  if (!pList->m_items.empty() && !stream.ReadBytes(pList->m_items.data(), nSize - 4)) {
    delete pList;
    return false;
  }
  *ppList = pList;
  return true;
}

namespace {

uint32_t nReadU32(const uint8_t* bytes) noexcept {
  return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

}  // namespace

bool CAttributeList::bFind(uint32_t kind, const uint8_t** value, uint32_t* length) const noexcept {
  size_t at = 0;
  // The position never passes the end, so the subtraction cannot wrap. A record at 0 with a 6-byte
  // value has that value at 8, and the next record starts at 14.
  for (uint32_t i = 0; i < m_nCount && m_items.size() - at >= 8; ++i) {
    const uint32_t recordKind = nReadU32(&m_items[at]);
    const uint32_t recordLength = nReadU32(&m_items[at + 4]);
    at += 8;
    if (recordLength > m_items.size() - at) return false;
    if (recordKind == kind) {
      *value = m_items.data() + at;
      *length = recordLength;
      return true;
    }
    at += recordLength;
  }
  return false;
}

bool CAttributeList::bHas(uint32_t kind) const noexcept {
  const uint8_t* value = nullptr;
  uint32_t length = 0;
  return bFind(kind, &value, &length);
}

bool CAttributeList::bText(uint32_t kind, std::u16string* text) const noexcept {
  const uint8_t* value = nullptr;
  uint32_t length = 0;
  if (!bFind(kind, &value, &length)) return false;
  try {
    text->clear();
    // An odd last byte is dropped: 5 bytes give two code units.
    for (uint32_t i = 0; i + 1 < length; i += 2) text->push_back(char16_t(value[i] | value[i + 1] << 8));
  } catch (...) {
    return false;
  }
  return true;
}
