// Comparisons of key values in the order of a key's tree (a collated text
// or composite key through its collation).
#include <algorithm>
#include <new>

#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "database/component/DatabaseModule.h"
#include "database/descriptions/ItemDescription.h"
#include "database/localfile/IndexTree.h"
#include "database/foundation/EngineError.h"
#include "database/localfile/BufferHolder.h"
#include "database/localfile/LocalFile.h"
#include "database/records/RecordView.h"

namespace {

// The bytes of a key image made by ValueToKeyImage.
const uint8_t* pImageBytes(CTypedValue& image, uint32_t* length) noexcept {
  // Starting values hold when a call fails: the length is then reported as 0, so a comparison
  // using it covers no bytes.
  const void* bytes = nullptr;
  uint32_t size = 0;
  if (IsFailure(image.nGetContentPtr(&bytes)) || IsFailure(image.nGetDataSize(&size))) size = 0;
  if (length) *length = size;
  return static_cast<const uint8_t*>(bytes);
}

}  // namespace

// Only the record side goes through KeyValue; bytes must already be in key image form. The smaller
// of the two sizes is compared, so a short length tests a prefix: 4 given bytes against a 10-byte
// key value compare 4, and 20 given bytes compare 10.
int CLocalFile::nCompareKeyWithBytes(const CItemDescription& item, const CRecordBuffer& record, const uint8_t* bytes,
                                     uint32_t length) {
  CFileLock lock(*this);
  RequireOpen();
  const int32_t key = nKeyOf(item);
  // Must come before the casts below: a negative rank turned into uint32_t would become a huge key
  // number.
  if (key < 0 || !m_keys->bHasKeys()) RaiseNotAKey(item.Name());
  const std::vector<uint8_t> value = m_keys->KeyValue(uint32_t(key), record);
  return m_keys->Tree(uint32_t(key)).nCompare(value.data(), bytes, std::min(length, uint32_t(value.size())));
}

int CLocalFile::nCompareKeys(const CItemDescription& item, const CRecordBuffer& a, const CRecordBuffer& b) {
  CFileLock lock(*this);
  RequireOpen();
  const int32_t key = nKeyOf(item);
  if (key < 0 || !m_keys->bHasKeys()) RaiseNotAKey(item.Name());
  const std::vector<uint8_t> first = m_keys->KeyValue(uint32_t(key), a);
  const std::vector<uint8_t> second = m_keys->KeyValue(uint32_t(key), b);
  return m_keys->Tree(uint32_t(key)).nCompare(first.data(), second.data(), uint32_t(first.size()));
}

// Each side may come in stored form, with its convert flag set, or as a finished key image.
int CLocalFile::nCompareKeyImages(const CItemDescription& item, const uint8_t* a, const uint8_t* b, int32_t length,
                                  bool convertA, bool convertB) {
  CFileLock lock(*this);
  RequireOpen();
  const int32_t key = nKeyOf(item);
  if (key < 0 || !m_keys->bHasKeys()) RaiseNotAKey(item.Name());
  std::vector<uint8_t> imageA, imageB;
  // A negative length counts as 0. When a is converted, the size of its image replaces this count,
  // because the tree compares image bytes and not stored bytes.
  uint32_t compared = uint32_t(std::max(length, 0));
  if (convertA) {
    BuildSearchKey(item, a, length, imageA);
    // The vectors are declared outside these blocks because a and b point into them until the
    // comparison is done.
    a = imageA.data();
    compared = uint32_t(imageA.size());
  }
  if (convertB) {
    BuildSearchKey(item, b, length, imageB);
    b = imageB.data();
  }
  return m_keys->Tree(uint32_t(key)).nCompare(a, b, compared);
}

int CLocalFile::nCompareStoredValues(const CItemDescription& item, const uint8_t* a, const uint8_t* b,
                                     int32_t length) {
  return nCompareKeyImages(item, a, b, length, true, true);
}

// Writes the value into a scratch default record through the record view, then takes the item's
// bytes from it, nItemSize() of them whatever the value's own length. A value the view cannot
// write raises the converter error.
std::vector<uint8_t> CLocalFile::StoredBytes(const CItemDescription& item, const CTypedValue& value) {
  BufferHolder scratch(pCreateDefaultRecord());
  CRecordView view;
  view.Bind(*m_description, *scratch);
  if (!view.WriteItemValue(item, value, 0)) throw _CXErrorModule7(kErrConverter, item.Name().c_str());
  const uint8_t* bytes = scratch->pGetItemValue(item, 0);
  // The bytes are copied out because the pointer leads into the scratch record, which its holder
  // keeps only until return.
  return std::vector<uint8_t>(bytes, bytes + item.nItemSize());
}

// Goes from value to stored bytes to key image. A null stops before the first step and leaves an
// empty buffer carrying the null bit.
void CLocalFile::ValueToKeyImage(CTypedValue& out, const CTypedValue& value, const CItemDescription& item) {
  if (value.bIsNull()) {
    out.nSetFromBytes(nullptr, 0, kTypeBuffer);
    out.SetMarkerBits(kTypeNullBit);
    return;
  }
  const std::vector<uint8_t> stored = StoredBytes(item, value);
  std::vector<uint8_t> image;
  BuildSearchKey(item, stored.data(), int32_t(stored.size()), image);
  if (IsFailure(out.nSetFromBytes(image.data(), uint32_t(image.size()), kTypeBuffer))) throw std::bad_alloc();
}

// With a null and b not, the null test gives 0 - 1 = -1; the reverse gives 1, and two nulls give
// 0.
int CLocalFile::nCompareValueKeys(const CItemDescription& item, const CTypedValue& a, const CTypedValue& b) {
  CTypedValue valueA, valueB;
  ValueToKeyImage(valueA, a, item);
  ValueToKeyImage(valueB, b, item);
  // A null value has no key image: it orders before every other value.
  if (valueA.bIsNull() || valueB.bIsNull()) return int(valueB.bIsNull()) - int(valueA.bIsNull());
  uint32_t length = 0;
  const uint8_t* imageA = pImageBytes(valueA, &length);
  const uint8_t* imageB = pImageBytes(valueB, nullptr);
  // Both sides are images already, so neither is converted again.
  return nCompareKeyImages(item, imageA, imageB, int32_t(length), false, false);
}

// Holds the lock over the conversions too; nCompareKeyImages takes it again inside, so the lock
// has to nest.
int CLocalFile::nCompareItemValues(const CItemDescription& item, const CTypedValue& a, const CTypedValue& b) {
  CFileLock lock(*this);
  return nCompareValueKeys(item, a, b);
}
