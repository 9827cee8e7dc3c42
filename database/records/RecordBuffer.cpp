/*
 * Holds one record as a single byte vector, the header, has-value bitmap and item data back to
 * back, and reads or changes it through offsets taken from item descriptions. Values go in by item
 * kind, and a write through WriteRawValue sets the item's has-value bit and marks its computed key
 * stale. Keys are built lazily: the stale marks tell pGetConvertedValue when to ask the file for a
 * key or to build it from the image with nBuildKeyValue. Copies replace the image, and the memos
 * too when asked, and then mark all keys stale, since cached keys are not copied. Multi-byte
 * numbers in the header and in 8-byte items are put together byte by byte, lowest first, so the
 * layout depends on neither host byte order nor alignment.
 */
#include "database/records/RecordBuffer.h"

#include <algorithm>
#include <cstring>

#include "database/component/DatabaseModule.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/descriptions/ItemTypes.h"
#include "database/foundation/EngineError.h"
#include "database/foundation/EngineTime.h"
#include "database/records/RecordMemo.h"

static_assert(sizeof(void*) != 4 || sizeof(IRecordMemo*) + 1 == 5, "5-byte memo slots on the 32-bit target");

namespace {

constexpr uint32_t kCounterOffset = 1;
constexpr uint32_t kTimeOffset = 3;
constexpr uint8_t kStaleBit = 1;

// Rounds up to whole bytes: 8 items take 1 byte, 9 items take 2.
uint32_t BitmapSize(uint32_t items) noexcept { return (items + 7) / 8; }

}  // namespace

// The image size is computed from m_headerLength and m_dataSize, which works because the class
// declares both before m_image and members are initialised in declaration order. Every cached key
// starts stale, so none is used before it is built.
CRecordBuffer::CRecordBuffer(uint32_t dataSize, uint32_t itemCount, uint32_t cachedCount, IRecordFile* file)
    : m_file(file),
      m_dataSize(std::max(dataSize, kMinimumDataSize)),
      m_headerLength(kRecordHeaderSize + BitmapSize(itemCount)),
      m_itemCount(itemCount),
      m_image(size_t(m_headerLength) + m_dataSize, 0),
      m_stale(cachedCount, kStaleBit) {
  SetAllBits();
}

CRecordBuffer* CRecordBuffer::pCreate(const CFileDescription& description, IRecordFile* file) {
  return new CRecordBuffer(description.nGetDataSize(), description.nGetItemCount(), 0, file);
}

CRecordBuffer::~CRecordBuffer() { ReleaseAllMemos(); }

// Fills whole bytes, so the unused bits after the last item are set too. Two new images of the
// same shape therefore have equal bitmaps under the memcmp in bEquals.
void CRecordBuffer::SetAllBits() noexcept { std::fill(m_image.begin() + 8, m_image.begin() + m_headerLength, 0xFF); }

uint32_t CRecordBuffer::nGetMemorySize() const noexcept {
  uint32_t size = m_headerLength + 5 * m_memos.nCount() + m_dataSize + 88;
  for (uint32_t slot = 0; slot < m_memos.nCount(); ++slot)
    if (const IRecordMemo* memo = pMemoAt(slot)) size += memo->nMemorySize();
  return size;
}

// Low byte first: the bytes 0x34, 0x12 give 0x1234.
uint16_t CRecordBuffer::nGetCounter() const noexcept { return uint16_t(Header()[1] | Header()[2] << 8); }

uint32_t CRecordBuffer::nGetTimeStamp() const noexcept {
  uint32_t seconds = 0;
  for (int i = 3; i >= 0; --i) seconds = seconds << 8 | Header()[kTimeOffset + uint32_t(i)];
  return seconds;
}

void CRecordBuffer::SetCounter(uint16_t counter) noexcept {
  Header()[kCounterOffset] = uint8_t(counter);
  Header()[kCounterOffset + 1] = uint8_t(counter >> 8);
}

void CRecordBuffer::SetTimeStamp(uint32_t seconds) noexcept {
  for (uint32_t i = 0; i < 4; ++i) Header()[kTimeOffset + i] = uint8_t(seconds >> (8 * i));
}

void CRecordBuffer::SetCounterAndTouch(uint16_t counter) noexcept {
  SetCounter(counter);
  SetTimeStamp(nGetUnixTime());
}

// The cast brings the int sum back to 16 bits, so 0xFFFF is followed by 0.
void CRecordBuffer::Touch() noexcept { SetCounterAndTouch(uint16_t(nGetCounter() + 1)); }

void CRecordBuffer::CopyStamp(const CRecordBuffer& other) noexcept {
  SetCounter(other.nGetCounter());
  SetTimeStamp(other.nGetTimeStamp());
}

const uint8_t* CRecordBuffer::pGetHeader(uint32_t* length) const noexcept {
  if (length) *length = kRecordHeaderSize;
  return Header();
}

// Extra bytes are ignored, which keeps the bitmap behind the header untouched. A shorter length
// leaves the remaining header bytes as they were.
void CRecordBuffer::SetHeader(const uint8_t* bytes, uint32_t length) noexcept {
  std::memcpy(Header(), bytes, std::min(length, kRecordHeaderSize));
}

// Setting the bit leaves the item's bytes alone, while clearing it also empties the value.
// memoSlot matters only when a memo item is made null; -1 means no slot, and both memo calls then
// do nothing.
void CRecordBuffer::SetItemNull(const CItemDescription& item, bool hasValue, int32_t memoSlot) {
  const int32_t bit = item.nBitIndex();
  // Composite keys and items without a bit in range keep no null state. They are skipped here, and
  // bHasValue reports them as having a value.
  if (item.bIsComposite() || bit < 0 || uint32_t(bit) >= m_itemCount) return;
  uint8_t& byte = m_image[8 + uint32_t(bit) / 8];
  // Bits run from the highest down: item bit 10 lies in image byte 8 + 1 = 9 under the mask 0x80
  // >> 2 = 0x20.
  const uint8_t mask = uint8_t(0x80 >> (uint32_t(bit) % 8));
  if (hasValue) {
    byte |= mask;
    return;
  }
  if (item.bIsMemo()) {
    ReleaseMemo(memoSlot, false);
    // The changed mark records the removal. It also makes pLoadMemo answer the empty slot instead
    // of reading the old memo back from the address still in the data.
    MarkMemoChanged(memoSlot);
  } else {
    // Every element of an array item is emptied with it.
    std::memset(pGetItemValue(item, 0), 0, item.nItemSize());
    MarkConvertedStale(item);
  }
  byte &= uint8_t(~mask);
}

bool CRecordBuffer::bHasValue(const CItemDescription& item) const noexcept {
  const int32_t bit = item.nBitIndex();
  if (item.bIsComposite()) return true;
  if (bit < 0 || uint32_t(bit) >= m_itemCount) return true;
  return (m_image[8 + uint32_t(bit) / 8] & (0x80 >> (uint32_t(bit) % 8))) != 0;
}

// Element 3 of an item at offset 20 with 4-byte elements starts at data byte 32. Nothing is
// range-checked, so the element must exist in the item.
uint8_t* CRecordBuffer::pGetItemValue(const CItemDescription& item, uint32_t element) noexcept {
  return Data() + item.nOffset() + element * item.nElementSize();
}

const uint8_t* CRecordBuffer::pGetItemValue(const CItemDescription& item, uint32_t element) const noexcept {
  return Data() + item.nOffset() + element * item.nElementSize();
}

// A negative element selects all elements, and the destination must have room for the length that
// is returned.
uint32_t CRecordBuffer::CopyItemOut(const CItemDescription& item, uint8_t* destination, uint32_t* outLength,
                                    int32_t element) const {
  const uint32_t length = element < 0 ? item.nItemSize() : item.nElementSize();
  std::memcpy(destination, pGetItemValue(item, element < 0 ? 0 : uint32_t(element)), length);
  if (outLength) *outLength = length;
  return length;
}

// Copies bytes only. Unlike WriteRawValue it leaves the has-value bit and the stale mark as they
// are.
void CRecordBuffer::WriteWholeItem(const CItemDescription& item, const uint8_t* source) {
  std::memcpy(pGetItemValue(item, 0), source, item.nItemSize());
}

// The text, Unicode and binary cases clear the element first, so no bytes of a longer old value
// remain to upset byte comparisons. The source must therefore not lie inside the element being
// written.
void CRecordBuffer::WriteRawValue(const CItemDescription& item, const uint8_t* source, uint32_t length,
                                  uint32_t element) {
  uint8_t* place = pGetItemValue(item, element);
  const uint32_t size = item.nElementSize();
  switch (item.nKind()) {
    case kKindText: {
      std::memset(place, 0, size);
      // Length 0 means the text is measured up to its terminator, looking at no more than size
      // bytes.
      const uint32_t given = length ? length : uint32_t(strnlen(reinterpret_cast<const char*>(source), size));
      // With size 10 and a type that stores a terminator, a text of 12 bytes is cut to 9 and the
      // last byte stays zero.
      const uint32_t room = bStoresTerminator(item.nItemType()) && size ? size - 1 : size;
      std::memcpy(place, source, std::min(given, room));
      break;
    }
    case kKindUnicode: {
      std::memset(place, 0, size);
      // The length is in bytes and characters take two, so an odd last byte is dropped: 7 bytes
      // give 3 characters.
      uint32_t characters = length / 2;
      if (!length)
        while (characters < size / 2 && (source[2 * characters] || source[2 * characters + 1])) ++characters;
      // One character is kept for the terminator: size 20 holds at most 9 characters. The size
      // check also stops size / 2 - 1 from wrapping below zero.
      if (size >= 2) std::memcpy(place, source, 2 * std::min(characters, size / 2 - 1));
      break;
    }
    case kKindBinary: {
      std::memset(place, 0, size);
      // The 2-byte length comes out of the element size: with size 10, 12 given bytes are cut to 8
      // and the prefix says 8.
      const uint32_t stored = size >= 2 ? std::min(length, size - 2) : 0;
      if (size >= 2) {
        place[0] = uint8_t(stored);
        place[1] = uint8_t(stored >> 8);
        std::memcpy(place + 2, source, stored);
      }
      break;
    }
    default:
      // The length is ignored here, so the source must supply a full element.
      std::memcpy(place, source, size);
      break;
  }
  SetItemNull(item, true, -1);
  MarkConvertedStale(item);
}

// llGetInt8 reads these bytes as -1, the same answer it gives for an item without a value.
void CRecordBuffer::ClearMemoAddress(const CItemDescription& item) noexcept {
  std::memset(pGetItemValue(item, 0), 0xFF, std::min<uint32_t>(8, item.nElementSize()));
}

// The index is kept in the item, which may have received it through another record. The marks here
// are then grown to reach it: with index 3 and one mark present, three stale marks are added.
int32_t CRecordBuffer::nAssignConvertedIndex(CItemDescription& item) {
  if (item.nConvertedIndex() < 0) item.SetConvertedIndex(int32_t(m_stale.size()));
  while (m_stale.size() <= size_t(item.nConvertedIndex())) m_stale.push_back(kStaleBit);
  return item.nConvertedIndex();
}

void CRecordBuffer::MarkConvertedStale(const CItemDescription& item) noexcept {
  const int32_t index = item.nConvertedIndex();
  if (index >= 0 && size_t(index) < m_stale.size()) m_stale[size_t(index)] |= kStaleBit;
}

void CRecordBuffer::MarkAllConvertedStale() noexcept {
  for (uint8_t& flag : m_stale) flag |= kStaleBit;
}

bool CRecordBuffer::bIsConvertedStale(int32_t index) const noexcept {
  return index < 0 || size_t(index) >= m_stale.size() || (m_stale[size_t(index)] & kStaleBit) != 0;
}

// The returned reference points into m_converted. A later call that assigns a higher index can
// resize that vector and invalidate it.
const std::vector<uint8_t>& CRecordBuffer::pGetConvertedValue(CItemDescription& item, const KeyMemoReader& memos) {
  const size_t index = size_t(nAssignConvertedIndex(item));
  if (m_converted.size() <= index) m_converted.resize(index + 1);
  std::vector<uint8_t>& value = m_converted[index];
  // Writing an item marks only its own key stale, not the composite keys that contain it, so
  // composites are rebuilt on every call.
  if (value.empty() || (m_stale[index] & kStaleBit) || item.bIsComposite()) {
    if (!m_file || !m_file->bExtractKey(*this, item, value)) {
      // The buffer is made large enough for either form of the key, then cut to the length
      // actually built.
      value.assign(std::max(item.nGetKeySize(), item.nItemSize()), 0);
      value.resize(nBuildKeyValue(item, value.data(), *this, memos));
    }
    m_stale[index] &= uint8_t(~kStaleBit);
  }
  return value;
}

// The key buffer must hold the sum of the part lengths, or the whole item if it is not composite.
uint32_t nBuildKeyValue(const CItemDescription& item, uint8_t* key, const CRecordBuffer& record,
                        const KeyMemoReader& memos) {
  if (!item.bIsComposite()) {
    std::memcpy(key, record.pGetItemValue(item, 0), item.nItemSize());
    return item.nItemSize();
  }
  uint32_t length = 0;
  for (const SKeyComponent& part : item.Components()) {
    if (!part.item) continue;
    const uint8_t* bytes = record.pGetItemValue(*part.item, 0);
    uint32_t size = part.item->nItemSize();
    if (memos && bIsTextMemoKind(part.item->nKind())) {
      // The memo's text, not the address its slot holds (no memo: empty).
      const IRecordMemo* memo = memos(record, *part.item);
      bytes = memo ? memo->pGetData(&size) : nullptr;
      // Size 0 keeps the null pointer away from memcpy; the part then becomes all zeros.
      if (!bytes) size = 0;
    }
    // Each part fills its full length, so later parts keep fixed positions: a 3-byte value in a
    // part of length 10 gives 3 bytes and 7 zeros.
    const uint32_t n = std::min(part.length, size);
    if (n) std::memcpy(key + length, bytes, n);
    std::memset(key + length + n, 0, part.length - n);
    length += part.length;
  }
  return length;
}

IRecordMemo* pSlotMemo(CRecordBuffer& record, const CFileDescription& description, const CItemDescription& item) {
  const int32_t index = description.nIndexOf(&item);
  // A memo item's key rank in the description serves as its slot number. The lookup does not
  // create or load a memo.
  const int32_t slot = index >= 0 ? description.nGetKeyRank(uint32_t(index)) : -1;
  return item.bIsMemo() && slot >= 0 ? record.pGetMemo(slot, item.nKind(), false) : nullptr;
}

// The file goes in through the constructor because CopyFrom does not copy it.
CRecordBuffer* CRecordBuffer::pClone(uint32_t flags) const {
  auto* clone = new CRecordBuffer(m_dataSize, m_itemCount, uint32_t(m_stale.size()), m_file);
  try {
    clone->CopyFrom(*this, flags);
  } catch (...) {
    clone->Release();
    throw;
  }
  return clone;
}

void CRecordBuffer::CopyFrom(const CRecordBuffer& other, uint32_t flags) {
  // Header lengths depend on whole bitmap bytes, so records of 9 and 16 items pass this check when
  // their data sizes match.
  if (other.m_dataSize != m_dataSize || other.m_headerLength != m_headerLength)
    throw _CXErrorModule7(u"##InternalError##", kErrRecordSizes);
  if (flags & kCloneNumbers) {
    m_recordNumber = other.m_recordNumber;
    m_storedPosition = other.m_storedPosition;
  }
  // Without kCloneData the item bytes here stay as they were, which in a new clone means zeros.
  const size_t copied = (flags & kCloneData) ? m_image.size() : m_headerLength;
  std::memcpy(m_image.data(), other.m_image.data(), copied);
  if (flags & (kCloneMemos | kCloneMemosShallow)) CopyMemosFrom(other, flags);
  MarkAllConvertedStale();
}

// Header bytes, record numbers and memo contents do not count; a memo item is compared by the
// bytes stored in the data.
bool CRecordBuffer::bEquals(const CRecordBuffer& other, bool compareBitmaps) const noexcept {
  if (m_dataSize != other.m_dataSize || nGetImageSize() != other.nGetImageSize() ||
      m_headerLength != other.m_headerLength)
    return false;
  if (compareBitmaps && std::memcmp(pGetNullBitmap(), other.pGetNullBitmap(), nGetNullBitmapSize()) != 0) return false;
  return std::memcmp(Data(), other.Data(), m_dataSize) == 0;
}

int64_t llGetInt8(const CItemDescription& item, const CRecordBuffer& record) noexcept {
  if (!record.bHasValue(item) || item.nElementSize() < 8) return -1;
  const uint8_t* place = record.pGetItemValue(item, 0);
  uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = value << 8 | place[i];
  return int64_t(value);
}

void SetInt8(const CItemDescription& item, CRecordBuffer& record, int64_t value) {
  if (item.nElementSize() < 8) return;
  uint8_t bytes[8];
  for (uint32_t i = 0; i < 8; ++i) bytes[i] = uint8_t(uint64_t(value) >> (8 * i));
  std::memcpy(record.pGetItemValue(item, 0), bytes, 8);
  record.SetItemNull(item, true, -1);
}

// The has-value bit covers the whole item, so it is compared even when a single element is asked
// for.
bool bValuesDiffer(const CItemDescription& item, const CRecordBuffer& a, const CRecordBuffer& b,
                   int32_t element) noexcept {
  if (a.bHasValue(item) != b.bHasValue(item)) return true;
  const uint32_t length = element < 0 ? item.nItemSize() : item.nElementSize();
  const uint32_t at = element < 0 ? 0 : uint32_t(element);
  return std::memcmp(a.pGetItemValue(item, at), b.pGetItemValue(item, at), length) != 0;
}
