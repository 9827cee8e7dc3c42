#pragma once
// CRecordObject: the object behind a record variable of the language, the
// item values of one file description held apart from every file's
// current record. Bound to a file name at its declaration, it may get its
// description only on first use. The items the program names are handed
// out as CRecordItemObject and kept in a cache by the name asked for.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

#include "common/values/CTypedValue.h"

class CDatabaseContext;
class CFileDataSource;
class CFileDescription;
class CItemDescription;
class CRecordBuffer;
class CRecordItemObject;
class CRecordView;
class CXError;
class IObjectSerializer;

// Flags of a record object.
enum : uint8_t {
  kRecordBoundByName = 0x1,  // declared with a file name
  kRecordNameKnown = 0x2,    // that name is a file the engine knows
};
// Options of the item lookup and of the text.
enum : uint32_t {
  kLookupSilent = 0x2,  // an unknown item gives null, no error
  kTextUnicode = 0x1,   // the text is Unicode whatever the items
};

// The cache's hash: djb2 over the 16-bit characters.
struct SItemNameHash {
  size_t operator()(const std::u16string& name) const noexcept;
};

// The machine holds a record variable as its counted value interface.
class CRecordObject final : public IValueInterface {
 public:
  CRecordObject() noexcept = default;
  CRecordObject(const CRecordObject&) = delete;
  CRecordObject& operator=(const CRecordObject&) = delete;

  int32_t AddRef() noexcept override { return int32_t(m_refs.fetch_add(1) + 1); }
  int32_t Release() noexcept override;

  // Binds the record to the file of the name at its creation (none: it
  // stays without items). A name the engine knows but cannot describe
  // yet is described on first use. Raises the engine's error.
  void bInitFromName(CDatabaseContext& context, const std::u16string& name);

  const std::u16string& FileName() const noexcept { return m_fileName; }
  uint8_t nFlags() const noexcept { return m_flags; }
  CFileDescription* pGetDescription() const noexcept { return m_description; }
  CRecordBuffer* pGetBuffer() const noexcept { return m_buffer; }

  // Loads the description of a record bound to a known name that has none
  // yet, through the context (none: nothing loaded); then raises 71805
  // when the record still has no description or no buffer.
  void CheckUsable(CDatabaseContext* context);
  // Whether a record without description may load one.
  bool bMayLoadDescription() const noexcept { return !m_description && (m_flags & kRecordNameKnown); }
  void LoadDescriptionFrom(CDatabaseContext& context);

  // The item of the name (one external reference for the caller): the
  // same object for the same name. An unknown item raises 71036 (null
  // with kLookupSilent).
  CRecordItemObject* pGetItemByName(const std::u16string& name, uint32_t options, CDatabaseContext* context);
  bool bHasItems() const noexcept;
  // Every item in description order with its (cached) object.
  void EnumerateItems(const std::function<void(const std::u16string&, CRecordItemObject&)>& visit);

  // record = record.
  void Assign(CRecordObject& source, CDatabaseContext* context);
  // Every item back to its default value.
  void Reset(CDatabaseContext* context) { ResetItems(nullptr, context); }
  // The named items (null or "*": every item but the composite keys);
  // an item the description does not have raises 71036.
  void ResetItems(const std::u16string* items, CDatabaseContext* context);
  // The data source's current record into the record: the simple form
  // takes the source's name, description and record; the checked one
  // keeps the description a name-bound record was declared with.
  void AssignFromDataSource(CFileDataSource& source);
  void AssignFromDataSourceChecked(CFileDataSource& source, CDatabaseContext* context);
  // The record into the data source's current record.
  void StoreIntoRecord(CFileDataSource& source, CDatabaseContext* context);

  // The item values as text: items separated by the item separator and
  // array elements by the element separator, up to the first composite
  // key, binary memos and absent items left out. *unicode tells whether
  // the text is Unicode (kTextUnicode, a context given, or Unicode items).
  std::u16string ToText(uint32_t options, CDatabaseContext* context, const std::u16string& itemSeparator,
                        const std::u16string& elementSeparator, bool* unicode);
  // The property's text: tab-separated, always Unicode.
  std::u16string GetText(CDatabaseContext* context);

  // The items but the composite keys as members of the serialiser's
  // object, an array item as a list of its elements; the values read
  // back by member name (unknown names left out). Only a JSON serialiser:
  // 0 for any other kind, and on failure with its error object filled.
  uint32_t Serialize(IObjectSerializer& serializer) noexcept;
  uint32_t Deserialize(IObjectSerializer& serializer) noexcept;

  // A view on the usable record.
  void BindView(CRecordView& view, CDatabaseContext* context);
  // The cached items find their index again after a change of description.
  void RevalidateItems() noexcept;

 private:
  ~CRecordObject();
  // The description and a copy of the buffer replace the record's own.
  void TakeCopy(CFileDescription& description, const CRecordBuffer& buffer);
  void SetDescription(CFileDescription* description);
  // The source's values item by item into the record.
  void TransferFrom(CFileDescription& description, CRecordBuffer& buffer);
  void AssignFromRecord(CFileDescription& description, CRecordBuffer& buffer, const std::u16string& name,
                        CDatabaseContext* context);
  CRecordItemObject* pCachedOrNew(uint32_t index, const std::u16string& lookupName);
  // One value read back into the item's element: a null value makes the
  // item null where the description and the item accept it.
  void ReadItemValue(CRecordView& view, const CItemDescription& item, const CTypedValue& value, uint32_t element);

  std::atomic<uint32_t> m_refs{1};
  std::u16string m_fileName;
  CFileDescription* m_description = nullptr;
  CRecordBuffer* m_buffer = nullptr;
  std::mutex m_cacheLock;
  std::unordered_map<std::u16string, CRecordItemObject*, SItemNameHash> m_items;
  uint8_t m_flags = 0;
};

// Where the context finds the record variable of a file name: one
// reference for the caller, null when there is none.
class IRecordLookup {
 public:
  virtual CRecordObject* pFindRecordObject(const std::u16string& fileName) = 0;

 protected:
  ~IRecordLookup() = default;
};

// The constructor of the language's record type: a record bound to the
// declaration's file name (empty: none). Null with the error filled on
// failure.
CRecordObject* pCreateRecordObject(CDatabaseContext* context, const std::u16string& fileName, CXError* error) noexcept;

// The source item's values into the item, element by element as far as
// both reach.
void CopyItemElements(CRecordView& to, const CItemDescription& item, const CRecordView& from,
                      const CItemDescription& sourceItem);

// A value as the record texts show it (8-bit texts widened from the
// machine's code page, 1252; empty when it has no text).
std::u16string RecordValueText(CTypedValue& value);
// The record's items as one text, in order up to the first composite key:
// an item separator between items, the elements of an array joined by the
// element separator, which follows no empty element. An object memo or an
// item without a value gives nothing, or with separateSkipped only its
// separator.
std::u16string RecordText(const CFileDescription& description, CRecordBuffer& record,
                          const std::u16string& itemSeparator, const std::u16string& elementSeparator,
                          bool separateSkipped);
