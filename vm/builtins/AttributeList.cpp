/*
 * Turns one size-prefixed chunk of a stream into a newly allocated list that the caller owns.
 */
#include "vm/builtins/AttributeList.h"

#include <new>

#include "common/binarystream/BinaryStream.h"

bool CAttributeList::bRead(CAttributeList** ppList, CBinaryStream& stream) noexcept {
  delete *ppList;
  *ppList = nullptr;
  const uint32_t nSize = stream.ReadInt32();
  if (stream.bReadPastEnd() || nSize < 4 || nSize > stream.nRemaining()) return false;
  auto* pList = new (std::nothrow) CAttributeList;
  if (!pList) return false;
  pList->m_nCount = stream.ReadInt32();
  // The size includes the four bytes of the count: a size of 12 leaves 8 bytes here.
  pList->m_items.resize(nSize - 4);
  if (!pList->m_items.empty() && !stream.ReadBytes(pList->m_items.data(), nSize - 4)) {
    delete pList;
    return false;
  }
  *ppList = pList;
  return true;
}
