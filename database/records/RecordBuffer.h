#pragma once
// CRecordBuffer: the image of one record in its stored layout (an 8-byte
// header: state flags, a 16-bit modification counter and a 32-bit Unix
// time of the last change; one has-value bit per item; the items' bytes),
// with the memo values of its memo items in slots, the record number, the
// position of the stored record in its file and the stale marks of
// computed keys. Data sources own one as their current record; items read
// and write values only through it.
#include <cstdint>
#include <vector>

#include "database/foundation/RefCounted.h"
#include "database/foundation/SizedArray.h"
#include "database/records/RecordMemo.h"

class CBinaryStream;
class CCloneMap;
class CFileDescription;
class CItemDescription;
class CStreamProxy;
class CTypedValue;
class IMemoAddressSource;
class IRecordFile;
class IRecordMemo;

// Header state flags (byte 0).
enum : uint8_t {
  kRecordFlag80 = 0x80,
  kRecordFlag40 = 0x40,
  kRecordFlag20 = 0x20,
  kRecordFlag10 = 0x10,
};

// Flags of pClone and CopyFrom.
enum : uint32_t {
  kCloneMemos = 0x1,
  kCloneNumbers = 0x2,  // record number and stored position
  kCloneData = 0x4,     // header and data; else only header and bitmap
  kCloneMemosShallow = 0x8,
};

// Flags of a memo slot.
enum : uint8_t {
  kMemoLoaded = 0x80,
  kMemoChanged = 0x40,
};

// Tags of the serialised forms.
enum : uint8_t {
  kRecordStreamTag = 3,
  kRecordMessageTag = 37,
};

// Flags of bReadFromMessage.
enum : uint32_t {
  kMessageReleaseMemos = 0x400,
  kMessageWithMemos = 0x800,
};

class CRecordBuffer : public CRefCounted<CRecordBuffer> {
 public:
  // Data size below 8 becomes 8; the image is zero except the bitmap, all
  // ones.
  CRecordBuffer(uint32_t dataSize, uint32_t itemCount, uint32_t cachedCount, IRecordFile* file = nullptr);
  // The image of a record of the description.
  static CRecordBuffer* pCreate(const CFileDescription& description, IRecordFile* file = nullptr);
  CRecordBuffer(const CRecordBuffer&) = delete;
  CRecordBuffer& operator=(const CRecordBuffer&) = delete;


  int64_t llGetRecordNumber() const noexcept { return m_recordNumber; }
  void SetRecordNumber(int64_t number) noexcept { m_recordNumber = number; }
  int64_t llGetStoredPosition() const noexcept { return m_storedPosition; }
  // The file whose memos the image makes and reads (none: it makes none).
  IRecordFile* pFile() const noexcept { return m_file; }
  void AttachFile(IRecordFile* file) noexcept { m_file = file; }
  // Neither 0x80 nor 0x40.
  bool bIsActive() const noexcept { return (Header()[0] & (kRecordFlag80 | kRecordFlag40)) == 0; }
  uint32_t nGetImageSize() const noexcept { return m_headerLength + m_dataSize; }
  uint32_t nGetDataSize() const noexcept { return m_dataSize; }
  uint32_t nGetHeaderLength() const noexcept { return m_headerLength; }
  uint32_t nGetItemCount() const noexcept { return m_itemCount; }
  // Header, memo slots (5 bytes each), data, 88, and the memos' own sizes.
  uint32_t nGetMemorySize() const noexcept;

  uint16_t nGetCounter() const noexcept;
  uint32_t nGetTimeStamp() const noexcept;
  void SetCounter(uint16_t counter) noexcept;
  void SetTimeStamp(uint32_t seconds) noexcept;
  // The counter set, the time to now.
  void SetCounterAndTouch(uint16_t counter) noexcept;
  // The counter plus one (16-bit wrap), the time to now.
  void Touch() noexcept;
  void CopyStamp(const CRecordBuffer& other) noexcept;

  bool bIsFlag80() const noexcept { return (Header()[0] & kRecordFlag80) != 0; }
  bool bIsFlag40() const noexcept { return (Header()[0] & kRecordFlag40) != 0; }
  bool bIsFlag10() const noexcept { return (Header()[0] & kRecordFlag10) != 0; }
  void ClearFlags80And40() noexcept { Header()[0] &= uint8_t(~(kRecordFlag80 | kRecordFlag40)); }
  void SetFlag80() noexcept { Header()[0] |= kRecordFlag80; }
  void SetFlag40() noexcept { Header()[0] |= kRecordFlag40; }
  void SetFlag10() noexcept { Header()[0] |= kRecordFlag10; }
  void ClearFlag10() noexcept { Header()[0] &= uint8_t(~kRecordFlag10); }
  void ClearFlag20() noexcept { Header()[0] &= uint8_t(~kRecordFlag20); }
  // The 8 header bytes.
  const uint8_t* pGetHeader(uint32_t* length) const noexcept;
  void SetHeader(const uint8_t* bytes, uint32_t length) noexcept;

  // Has-value bits; an item left without a value has its bytes (every
  // element) emptied, its memo released.
  void SetItemNull(const CItemDescription& item, bool hasValue, int32_t memoSlot);
  bool bHasValue(const CItemDescription& item) const noexcept;
  const uint8_t* pGetNullBitmap() const noexcept { return m_image.data() + 8; }
  uint8_t* pGetNullBitmap() noexcept { return m_image.data() + 8; }
  uint32_t nGetNullBitmapSize() const noexcept { return m_headerLength - 8; }

  // Item bytes.
  uint8_t* pGetItemValue(const CItemDescription& item, uint32_t element) noexcept;
  const uint8_t* pGetItemValue(const CItemDescription& item, uint32_t element) const noexcept;
  uint8_t* pGetDataAt(uint32_t offset) noexcept { return Data() + offset; }
  const uint8_t* pGetDataAt(uint32_t offset) const noexcept { return Data() + offset; }
  // Element -1 copies the whole item; answers the length copied.
  uint32_t CopyItemOut(const CItemDescription& item, uint8_t* destination, uint32_t* outLength, int32_t element) const;
  void WriteWholeItem(const CItemDescription& item, const uint8_t* source);
  // By kind: texts cut and terminated, Unicode texts likewise, binaries
  // with their 2-byte length, others exactly the element size. The item
  // then has a value and its computed key is stale.
  void WriteRawValue(const CItemDescription& item, const uint8_t* source, uint32_t length, uint32_t element);
  // A typed value into the item: a null value (or an item of no size) makes
  // it null; numerics are converted to numerics, an 8-bit text to a Unicode
  // item's text and back; other values give their own bytes. False when a
  // conversion is refused; a converted kind without its converter raises
  // 71051 with the item's name.
  bool WriteTypedValue(const CItemDescription& item, const CTypedValue& value, uint32_t element, int32_t memoSlot);
  // The memo address -1 (eight 0xFF bytes).
  void ClearMemoAddress(const CItemDescription& item) noexcept;

  // Computed keys: an item without a cache index is given the next one.
  int32_t nAssignConvertedIndex(CItemDescription& item);
  void MarkConvertedStale(const CItemDescription& item) noexcept;
  void MarkAllConvertedStale() noexcept;
  bool bIsConvertedStale(int32_t index) const noexcept;
  // The computed key of the item, built again from the image when it is
  // missing or stale or the item is a composite key (an index is assigned
  // on first use).
  // Memo text parts take their text through the memo reader when one is
  // given.
  const std::vector<uint8_t>& pGetConvertedValue(CItemDescription& item, const KeyMemoReader& memos = {});
  // The key bytes of a computed key as the item objects read them: the
  // local files keep no conversion context apart from the record, so this
  // is the record's own computed key, its memo parts read through the data
  // source's memo reader.
  const std::vector<uint8_t>& pGetConvertedKey(CItemDescription& item, const KeyMemoReader& memos) {
    return pGetConvertedValue(item, memos);
  }
  uint32_t nGetCachedCount() const noexcept { return uint32_t(m_stale.size()); }

  // Copies and comparison.
  virtual CRecordBuffer* pClone(uint32_t flags) const;
  // Internal error 72133 when the data sizes differ (thrown).
  virtual void CopyFrom(const CRecordBuffer& other, uint32_t flags);
  // Copies through a clone map: numbers, file, data size, and the memos
  // (each source memo cloned once, then shared through the map).
  void CloneBaseFrom(const CRecordBuffer& source, CCloneMap& map);
  // The same, then the counts and a fresh copy of the whole image.
  virtual void CloneFrom(const CRecordBuffer& source, CCloneMap& map);
  bool bEquals(const CRecordBuffer& other, bool compareBitmaps) const noexcept;

  // Memo slots.
  IRecordMemo* pGetMemo(int32_t slot, uint32_t itemKind, bool create);
  // The memo of the slot, made and read from the slot's memo address (the
  // data source's) when it is neither loaded nor changed yet and create is
  // asked.
  IRecordMemo* pLoadMemo(IMemoAddressSource& source, int32_t slot, uint32_t itemKind, bool create);
  void ReleaseMemo(int32_t slot, bool clearLoaded) noexcept;
  void ReleaseAllMemos() noexcept;
  // Every slot emptied, neither loaded nor changed: the image of another
  // record is coming.
  void ForgetMemos() noexcept;
  void MarkMemoLoaded(int32_t slot);
  void ClearMemoLoaded(int32_t slot) noexcept;
  void MarkMemoChanged(int32_t slot);
  bool bIsMemoLoaded(int32_t slot) const noexcept;
  // Whether the slot (below the slot count) is marked changed: its memo
  // is to be written with the record.
  bool bIsMemoSlotMarked(int32_t slot) const noexcept;
  uint32_t nGetMemoSlotCount() const noexcept { return m_memos.nCount(); }

  // Stored records: header length + data size bytes at the position; false
  // when fewer are there. Without managed nulls every item has a value.
  bool ReadAt(CStreamProxy& stream, int64_t position, const CFileDescription& description);
  // As ReadAt, then the header checked (and repaired, and written back).
  // 0 for an inconsistent header without repair or force.
  bool ReadCheckAndChain(CStreamProxy& stream, int64_t position, int64_t* chainHead, bool repair, bool force,
                         const CFileDescription& description);

  // Serialised forms (the tag is written here, read by the caller).
  virtual bool bWriteToStream(CBinaryStream& stream) const;
  virtual bool bReadFromStream(CBinaryStream& stream);
  virtual bool bWriteToMessage(CBinaryStream& stream) const;
  virtual bool bReadFromMessage(CBinaryStream& stream, uint32_t flags);

 protected:
  friend class CRefCounted<CRecordBuffer>;
  virtual ~CRecordBuffer();

 private:
  uint8_t* Header() noexcept { return m_image.data(); }
  const uint8_t* Header() const noexcept { return m_image.data(); }
  uint8_t* Data() noexcept { return m_image.data() + m_headerLength; }
  const uint8_t* Data() const noexcept { return m_image.data() + m_headerLength; }
  void SetAllBits() noexcept;
  void CopyMemosFrom(const CRecordBuffer& other, uint32_t flags);
  bool bReadImage(CBinaryStream& stream, uint32_t dataSize);
  IRecordMemo* pMemoAt(uint32_t slot) const noexcept;
  void SetMemoAt(uint32_t slot, IRecordMemo* memo);
  uint8_t* pSlotFlags(uint32_t slot) const noexcept;

  int64_t m_recordNumber = -1;
  int64_t m_storedPosition = -1;
  // {memo pointer (unaligned), flags byte}: 5 bytes on the 32-bit target.
  CSizedArray m_memos{sizeof(IRecordMemo*) + 1};
  IRecordFile* m_file;
  uint32_t m_dataSize;
  uint32_t m_headerLength;
  uint32_t m_itemCount;
  std::vector<uint8_t> m_image;
  std::vector<uint8_t> m_stale;  // one byte per computed key, bit 0 stale
  std::vector<std::vector<uint8_t>> m_converted;
};

// The record image of a query node: a record buffer with a 64-bit value
// (-1 at first) and a word (0), copied and serialised with the image
// (tags 4 and 38 before the buffer's own form, the two values after it).
class CNodeRecordBuffer final : public CRecordBuffer {
 public:
  static constexpr uint8_t kNodeStreamTag = 4;
  static constexpr uint8_t kNodeMessageTag = 38;

  using CRecordBuffer::CRecordBuffer;

  int64_t llGetNodeValue() const noexcept { return m_nodeValue; }
  uint32_t nGetNodeWord() const noexcept { return m_nodeWord; }
  void SetNodeValues(int64_t value, uint32_t word) noexcept;

  CRecordBuffer* pClone(uint32_t flags) const override;
  void CopyFrom(const CRecordBuffer& other, uint32_t flags) override;
  void CloneFrom(const CRecordBuffer& source, CCloneMap& map) override;
  bool bWriteToStream(CBinaryStream& stream) const override;
  bool bReadFromStream(CBinaryStream& stream) override;
  bool bWriteToMessage(CBinaryStream& stream) const override;
  bool bReadFromMessage(CBinaryStream& stream, uint32_t flags) override;

 private:
  ~CNodeRecordBuffer() override = default;
  void TakeNodeValues(const CRecordBuffer& other) noexcept;
  bool bWriteNodeValues(CBinaryStream& stream) const;
  bool bReadNodeValues(CBinaryStream& stream);

  int64_t m_nodeValue = -1;
  uint32_t m_nodeWord = 0;
};

// The item's 8-byte little-endian integer in the record (a memo address);
// -1 when the item has no value.
int64_t llGetInt8(const CItemDescription& item, const CRecordBuffer& record) noexcept;
void SetInt8(const CItemDescription& item, CRecordBuffer& record, int64_t value);
// The item's key bytes built from the record: a composite key's components
// one after the other, each over its length (a memo text part the first
// bytes of its text through the memo reader, when one is given); another
// item's bytes. Answers the length (the item's key size).
uint32_t nBuildKeyValue(const CItemDescription& item, uint8_t* key, const CRecordBuffer& record,
                        const KeyMemoReader& memos = {});
// The memo the record keeps in the memo item's slot of the description
// (null for none, or for an item that is no memo of it).
IRecordMemo* pSlotMemo(CRecordBuffer& record, const CFileDescription& description, const CItemDescription& item);
// True when the item's bytes (or has-value bits) differ in the two records.
bool bValuesDiffer(const CItemDescription& item, const CRecordBuffer& a, const CRecordBuffer& b, int32_t element) noexcept;
