#pragma once
// CSourceMemoItem: an item of a memo kind (binary, object or text memo).
// The record image keeps its memo address in the item's place; the value
// is the memo object in the item's memo slot of the image, numbered by the
// data source in description order.
#include <cstdint>
#include <string>

#include "database/records/RecordMemo.h"
#include "database/records/SourceItem.h"

class CItemDescription;
class CMemoReference;
class CRecordBuffer;
class IRecordMemo;
class CTypedValue;

// Options of CopyFromItem.
enum : uint32_t {
  kCopyMemoReference = 0x10000000,  // the negated address: the memo is taken from the source later
  kCopyAddressOnly = 0x20000000,    // the address, not the bytes
  kCopyWithAddress = 0x40000000,    // the bytes and the address
};

// The memo's bytes as the value of an item of the memo kind: a text memo
// gives a text, an object memo a memory reference, a binary memo an 8-bit
// text.
bool bSetMemoValue(CTypedValue& value, uint32_t kind, const uint8_t* data, uint32_t length) noexcept;
// The bytes become the memo of the slot (none: the slot is emptied), which
// is then changed and the item given a value; false when no memo can be
// made.
bool bStoreMemoBytes(CRecordBuffer& record, const CItemDescription& item, int32_t slot, const uint8_t* bytes,
                     uint32_t length);

class CSourceMemoItem final : public CSourceItem {
 public:
  using CSourceItem::CSourceItem;

  void SetMemoSlot(int32_t slot) noexcept { m_memoSlot = slot; }
  int32_t nGetMemoSlot() const noexcept override { return m_memoSlot; }
  // The mode the data source's settings give the item.
  uint32_t nGetMemoMode() const noexcept override;
  // CloneFrom, then the other item's memo slot.
  void CloneMemoFrom(const CSourceMemoItem& source, CCloneMap& map);
  // Stores the mode. From a mode that loads memos when read (1000, 1002)
  // to one that loads them with the record (1001 for binary and text
  // memos, 1003), the memo of the current record is loaded now. Answers
  // the previous mode, 1001 for either mode that loads with the record
  // unless the new one is 1000.
  uint32_t nSetMemoMode(CRecordBuffer& record, uint32_t mode);

  // The value operations read and write the memo of the current record:
  // binary memos as 8-bit buffers (19), text memos as texts (16), object
  // memos as memo references (30). A null value written empties the memo.
  bool bGetValue(CTypedValue& value, int32_t element, CXError* error) override;
  // Memos have no key form: false.
  bool bGetValueText(uint8_t* buffer, uint32_t length, int32_t element, CXError* error) override;
  bool bGetValueTo(IValueReceiver& receiver, int32_t element, CXError* error) override;
  bool bSetValue(const CTypedValue& value, int32_t element, CXError* error) override;
  bool bSetValueFrom(IValueProvider* provider, int32_t element, CXError* error) override;

  // The memo of the slot in the record, read from the memo file through
  // the data source when it is not loaded yet; with create one is made
  // when the file gives none.
  IRecordMemo* pGetMemoObject(CRecordBuffer& record, bool create);
  // The same, a content still in its device file read now (its errors
  // raised); null without a memo.
  const IRecordMemo* pLoadMemoContent(CRecordBuffer& record);
  // A value into an object memo: an integer 0 empties it, another integer
  // is stored as its 8 bytes, a text or byte string as its bytes, a memo
  // reference as WriteMemoReference says, any other value as its fixed
  // image. Other counted objects raise 71051.
  void WriteObjectMemo(CRecordBuffer& record, const CTypedValue& value);

  // The bytes of the slot's memo in the record image (null and 0 without one).
  void GetMemoBytes(CRecordBuffer& record, const uint8_t** data, uint32_t* length) const noexcept;
  // The same, answering the memo itself (null without one).
  IRecordMemo* pRefreshMemo(CRecordBuffer& record, const uint8_t** data, uint32_t* length) const noexcept;
  // The memo's bytes as a value: an 8-bit buffer (19) for a binary memo, a
  // memory reference (29) for an object memo, a text (16, an even byte
  // count) for a text memo; marked null when the item has no value. False
  // when the value cannot take them.
  bool ReadValue(CTypedValue& value, CRecordBuffer& record) const noexcept;
  // With bytes and a length the slot's memo (made when missing) takes them;
  // else the slot is emptied. The item then has a value, the slot is
  // changed and computed keys are stale. False when no memo can be made.
  bool WriteRaw(CRecordBuffer& record, const uint8_t* bytes, uint32_t length);
  // Empties the memo (address -1); the item has a value as in the other record.
  void SetFromRecord(CRecordBuffer& record, const CRecordBuffer& other);
  // The memo of another memo item in its record: has a value when the
  // source has one or may not be null; by the options, the bytes converted
  // to this item's type and written (between object memos with the content
  // type, the file name and, when this item keeps them, the attributes),
  // and the memo address. False when the value cannot be read, converted
  // or written.
  bool CopyFromItem(CRecordBuffer& record, const CSourceMemoItem& source, CRecordBuffer& sourceRecord,
                    uint32_t options);
  // Whether the memo's bytes start with these and are at least as many.
  bool bEqualsRaw(CRecordBuffer& record, const uint8_t* bytes, uint32_t length) const noexcept;

  // The memo becomes the content of the device file at the path (none:
  // the memo is emptied), with the content type and attribute word, the
  // file's path and its last write time; the item then has a value and
  // the slot is changed. A file that cannot be read raises its error.
  void SetMemoFile(CRecordBuffer& record, const std::u16string& path, uint8_t typeCode, uint32_t attributeWord);
  // The comment and the file name kept with the slot's memo (made when
  // missing); the slot is changed. Text memos keep neither.
  void SetMemoDetails(CRecordBuffer& record, const std::u16string& comment);
  void SetMemoName(CRecordBuffer& record, const std::u16string& name);

  // What the memo of the current record tells, loaded when needed;
  // without a memo each answers its default (false, 0, an empty text,
  // type 3).
  bool bIsMemoPresent(CRecordBuffer& record);
  uint32_t nGetMemoSize(CRecordBuffer& record);
  std::u16string pGetMemoFileName(CRecordBuffer& record);
  uint32_t nGetMemoType(CRecordBuffer& record);
  uint32_t nGetMemoAttribute(CRecordBuffer& record);
  // The time (Unix) of the file the memo was taken from.
  uint32_t nGetMemoInfo(CRecordBuffer& record);
  // The size of a memo taken from a file, 0 for any other.
  uint32_t nGetMemoLength(CRecordBuffer& record);
  // The slot's state in the record: kMemoLoaded, kMemoChanged.
  uint32_t nGetMemoFlags(const CRecordBuffer& record) const noexcept;
  // The text describing the memo: its comment, else the name of its file.
  std::u16string pszGetMemoText(CRecordBuffer& record);

 private:
  ~CSourceMemoItem() override = default;
  // An object memo that keeps parts answers its content properties.
  bool bHasMemoContentProperties() const noexcept override;
  void ReadMemoContentProperty(int32_t property, CTypedValue& value, CRecordBuffer& record) override;
  bool bCopyBytesFrom(CRecordBuffer& record, const CSourceMemoItem& source, CRecordBuffer& sourceRecord);
  // Between two object memos: the content type and the file name of the
  // source's memo, and its attribute word when this item keeps one.
  void CopyDetailsFrom(CRecordBuffer& record, const CSourceMemoItem& source, CRecordBuffer& sourceRecord);
  // The value (null: the empty text) converted to the memo's type and
  // stored in the slot's memo.
  void WriteMemoValue(CRecordBuffer& record, const CTypedValue* value);
  // An object memo's value (type 30): a memo reference naming this item,
  // its file and context, carrying the memo's bytes.
  CTypedValue MemoReferenceValue(const uint8_t* data, uint32_t length);
  // A memo reference into the object memo: a linked device file is read
  // in, given or carried bytes are stored, this very memo is kept and a
  // reference of no context empties it. An image object or another file's
  // memo raise 71051.
  void WriteMemoReference(CRecordBuffer& record, const CMemoReference& reference);
  // The memo's bytes read now, the text memo's cut to an even count.
  void LoadedBytes(CRecordBuffer& record, const uint8_t** data, uint32_t* length);
  // The details of the loaded memo (defaults without one).
  SMemoDetails LoadedDetails(CRecordBuffer& record);
  // The slot's memo (made when missing) takes the changed details.
  template <class Change>
  void ChangeDetails(CRecordBuffer& record, Change&& change);
  int32_t m_memoSlot = 0;
};
