// Comparisons of key values in the order of a key's tree (a collated text
// or composite key through its collation).
#include <algorithm>

#include "database/descriptions/ItemDescription.h"
#include "database/localfile/IndexTree.h"
#include "database/localfile/LocalFile.h"

int CLocalFile::nCompareKeyWithBytes(const CItemDescription& item, const CRecordBuffer& record, const uint8_t* bytes,
                                     uint32_t length) {
  CFileLock lock(*this);
  RequireOpen();
  const int32_t key = nKeyOf(item);
  if (key < 0 || !m_keys->bHasKeys()) RaiseNotAKey(item.Name());
  const std::vector<uint8_t> value = m_keys->KeyValue(uint32_t(key), record);
  return m_keys->Tree(uint32_t(key)).nCompare(value.data(), bytes, std::min(length, uint32_t(value.size())));
}

int CLocalFile::nCompareStoredValues(const CItemDescription& item, const uint8_t* a, const uint8_t* b,
                                     int32_t length) {
  CFileLock lock(*this);
  RequireOpen();
  const int32_t key = nKeyOf(item);
  if (key < 0 || !m_keys->bHasKeys()) RaiseNotAKey(item.Name());
  std::vector<uint8_t> imageA, imageB;
  BuildSearchKey(item, a, length, imageA);
  BuildSearchKey(item, b, length, imageB);
  return m_keys->Tree(uint32_t(key)).nCompare(imageA.data(), imageB.data(), uint32_t(imageA.size()));
}
