#pragma once
// CSourceMemoItem: an item of a memo kind (binary, object or text memo).
// The record image keeps its memo address in the item's place; the value
// is the memo object in the item's memo slot of the image, numbered by the
// data source in description order.
#include <cstdint>

#include "database/records/SourceItem.h"

class CRecordBuffer;
class IRecordMemo;
class CTypedValue;

// Options of CopyFromItem.
enum : uint32_t {
  kCopyMemoReference = 0x10000000,  // the negated address: the memo is taken from the source later
  kCopyAddressOnly = 0x20000000,    // the address, not the bytes
  kCopyWithAddress = 0x40000000,    // the bytes and the address
};

class CSourceMemoItem final : public CSourceItem {
 public:
  using CSourceItem::CSourceItem;

  void SetMemoSlot(int32_t slot) noexcept { m_memoSlot = slot; }
  int32_t nGetMemoSlot() const noexcept override { return m_memoSlot; }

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
  // to this item's type and written, and the memo address. False when the
  // value cannot be read, converted or written.
  bool CopyFromItem(CRecordBuffer& record, const CSourceMemoItem& source, CRecordBuffer& sourceRecord,
                    uint32_t options);
  // Whether the memo's bytes start with these and are at least as many.
  bool bEqualsRaw(CRecordBuffer& record, const uint8_t* bytes, uint32_t length) const noexcept;

 private:
  ~CSourceMemoItem() override = default;
  bool bCopyBytesFrom(CRecordBuffer& record, const CSourceMemoItem& source, CRecordBuffer& sourceRecord);
  int32_t m_memoSlot = 0;
};
