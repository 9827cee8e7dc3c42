#pragma once
// CRecordView: a short-lived view over one record image and its file
// description, bound for one transfer. It carries the item-value
// algorithms the context and the record objects share: an item read into
// a typed value and a typed value written into an item, converted to the
// item's own type on the way.
#include <cstdint>
#include <string>

class CFileDescription;
class CItemDescription;
class CRecordBuffer;
class CTypedValue;

// The significant bytes of an element (0-based) in the record: a text up
// to its terminator, a binary after its length, another value over its
// element size. Null for the kinds whose bytes are not the value (memos,
// numerics held by pointer) and for an element the item does not have.
const uint8_t* pGetItemContent(const CItemDescription& item, const CRecordBuffer& record, uint32_t element,
                               uint32_t* length) noexcept;

class CRecordView {
 public:
  CRecordView() noexcept = default;
  CRecordView(const CRecordView&) = delete;
  CRecordView& operator=(const CRecordView&) = delete;

  // The view reads and writes this record of this description.
  void Bind(const CFileDescription& description, CRecordBuffer& buffer) noexcept;
  const CFileDescription* pGetDescription() const noexcept { return m_description; }

  // The item's value (element 0-based) with the item's value type, a
  // composite key's as the bytes of its parts; a null item reads as the
  // empty value of that type. False when the value
  // cannot hold the bytes (memory) or the item has no storage here.
  bool ReadItemValue(const CItemDescription& item, CTypedValue* value, uint32_t element) const;
  // The value converted to the item's type and stored; a null value makes
  // the item null. Texts longer than the item are cut to its size. False
  // when the value does not convert to the item's type.
  bool WriteItemValue(const CItemDescription& item, const CTypedValue& value, uint32_t element);

  // The source's value of its item (element) into this view's item,
  // converted as a write is; false as for the read and the write.
  bool CopyItemFrom(const CItemDescription& item, uint32_t element, const CRecordView& source,
                    const CItemDescription& sourceItem, uint32_t sourceElement);
  // The item back to its empty value, without a value.
  void ResetItem(const CItemDescription& item);
  // Whether the item has a value in the record (a composite key always
  // has); true without a record.
  bool bHasValue(const CItemDescription& item) const noexcept;
  // The item given its mark of having a value, or reset without one.
  void MarkHasValue(const CItemDescription& item, bool hasValue);
  // The description's defaults (the empty values) into the named item, or
  // into every item but the composite keys for "*" or no name; an item
  // the description does not have raises 71036.
  void ResetItems(const std::u16string* name);
  // Every item back to its empty value, the composite keys too when asked.
  void ResetEveryItem(bool compositeKeys);

  // The value converted in place to the type of the item (the pair of
  // 8-bit texts needs nothing); false when the conversion is refused.
  static bool ConvertValue(const CItemDescription& item, CTypedValue& value) noexcept;

 private:
  // A memo item's value into its slot.
  bool bWriteMemo(const CItemDescription& item, const CTypedValue& value);
  const CFileDescription* m_description = nullptr;
  CRecordBuffer* m_buffer = nullptr;
};
