#pragma once
// CRecordItemObject: one item of a record variable, or one element of an
// array item, as the program names it (record.Name, record.Name[2]). It
// finds its item again by name when the record changes description. Its
// external references (the program's holders) keep it and, for an item,
// its record alive.
#include <atomic>
#include <cstdint>
#include <string>

class CDatabaseContext;
class CItemDescription;
class CRecordBuffer;
class CRecordObject;
class CTypedValue;

class CRecordItemObject {
 public:
  // An item of the record at the index, cached under the lookup name.
  CRecordItemObject(CRecordObject* record, int32_t item, std::u16string itemName, std::u16string lookupName);
  CRecordItemObject(const CRecordItemObject&) = delete;
  CRecordItemObject& operator=(const CRecordItemObject&) = delete;

  // The holders' count: the first external reference keeps the object
  // and the record, the last gives both back.
  void AddRef() noexcept;
  void ReleaseExternal() noexcept;
  uint32_t nExternalRefs() const noexcept { return m_external.load(); }
  // The record cache's own reference.
  void Retain() noexcept { m_refs.fetch_add(1); }
  void Release() noexcept;

  const std::u16string& ItemName() const noexcept { return m_itemName; }
  const std::u16string& LookupName() const noexcept { return m_lookupName; }
  int32_t nItemIndex() const noexcept { return m_itemIndex; }
  int32_t nElementIndex() const noexcept { return m_elementIndex; }
  // The record the item belongs to (an element's through its base).
  CRecordObject* pRecord() const noexcept;
  // The record is gone: the item keeps only its names.
  void Detach() noexcept { m_record = nullptr; m_itemIndex = -1; }

  // The lookup name searched again in the record's description.
  bool bResolve() noexcept;
  // Valid, or resolved again; else false.
  bool bCheckResolved() noexcept;
  // The same, raising 71036 (with a record) or 71806.
  void CheckResolvedOrThrow();
  // The item's description (resolved first).
  const CItemDescription& Item();

  // The item's array size; 0 for an element, -1 when the item is lost.
  int32_t nGetArraySize() noexcept;
  // Element n (0-based) of an array item, one external reference for the
  // caller; else 71013.
  CRecordItemObject* pGetElement(int32_t n);

  // The value (an array item only through an element: 71010).
  void GetValue(CTypedValue* out, CDatabaseContext* context);
  // 71010 for a whole array item, 71007 for a composite key.
  void SetValue(const CTypedValue& value, CDatabaseContext* context);
  bool bIsNull(CDatabaseContext* context);
  // Whether the record's description manages null values and the item
  // accepts them.
  bool bMayBeNull(CDatabaseContext* context);
  // 71039 naming the file when the description refuses null, naming the
  // item when the item does.
  void SetNull(bool null, CDatabaseContext* context);
  // item = item: the values element by element.
  void Assign(CRecordItemObject& source, CDatabaseContext* context);
  // The item's default value.
  void Reset(CDatabaseContext* context);

  // The memo of an object memo item (any other item: 71026). Loading
  // empties the memo, then with a path (a completed device path) takes the
  // file's content, the content type and the attribute word; the item then
  // has a value and its slot is changed.
  void LoadMemoFromFile(const std::u16string& path, uint8_t typeCode, uint32_t attributeWord,
                        CDatabaseContext* context);
  // The memo's content into the file at the path, or into the file it
  // came from (none kept: 71405) with that file's time; an empty memo
  // writes nothing.
  void SaveMemoToFile(const std::u16string* path, CDatabaseContext* context);
  // The text kept with the memo: its comment, else the name of its file
  // (empty without a memo); any item but an object memo: 71028.
  std::u16string GetMemoInfo(CDatabaseContext* context);

 private:
  // An element of the base item.
  CRecordItemObject(CRecordItemObject* base, int32_t element);
  ~CRecordItemObject();
  CRecordItemObject* pBase() noexcept { return m_base ? m_base : this; }
  [[noreturn]] void RaiseLost() const;
  // The record, raising as a lost item when there is none.
  CRecordObject& OwnRecord() const;
  // The element the value operations address: 71010 for a whole array.
  uint32_t nValueElement();
  // The buffer holding the memo of this object memo item and its slot;
  // any other item is refused with the code at the location.
  CRecordBuffer& MemoRecord(uint32_t location, uint32_t refusal, int32_t* slot, CDatabaseContext* context);

  std::atomic<uint32_t> m_refs{1};
  std::atomic<uint32_t> m_external{0};
  CRecordObject* m_record = nullptr;    // an item's record
  CRecordItemObject* m_base = nullptr;  // an element's item
  int32_t m_itemIndex = -1;
  int32_t m_elementIndex = -1;
  std::u16string m_itemName, m_lookupName;
};
