#pragma once
// CSourceItem: one item (column) of an open data source. It reaches the
// item's value in the data source's current record image, checks the
// element a call names and reports failures in the caller's error object.
// The data source's lists hold its uses and the language-side objects its
// holders: the last use detaches it (every checked call then fails) and it
// is deleted once neither is left. Memo items are CSourceMemoItem objects.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "database/component/DatabaseModule.h"
#include "database/descriptions/ItemDescription.h"
#include "database/engine/EngineErrors.h"
#include "database/foundation/EngineError.h"
#include "database/records/ItemSearchState.h"
#include "database/records/ItemSource.h"
#include "database/records/RecordMemo.h"

class CBinaryStream;
class CTypedValue;
class IValueProvider;
class IValueReceiver;

// The key size of the search state an item keeps in a data source of the
// physical kind, 0 when it keeps none.
uint32_t nSearchKeySize(uint32_t physicalKind, const CItemDescription& item) noexcept;

// Checks a language subscript of the item in the file: -1 the item itself
// (which must have one element), else 1 to the dimension; and for a write
// that the item is no composite key. A fault answers fail(code, inserts...).
template <class Fail>
bool bCheckSubscript(const CItemDescription& item, const char16_t* file, int32_t element, bool write, Fail&& fail) {
  const char16_t* name = item.Name().c_str();
  const int32_t dimension = int32_t(item.nDimension());
  if (element == -1 && dimension != 1) return fail(kErrWholeArray, file, name);
  if (element != -1 && (element < 1 || element > dimension)) return fail(kErrElementIndex, element, file, name);
  if (write && item.bIsComposite()) return fail(kErrCompositeWrite, file, name);
  return true;
}
// The 0-based element of a checked subscript.
inline uint32_t nSubscriptElement(int32_t element) noexcept { return element == -1 ? 0 : uint32_t(element - 1); }

// Options of BuildKeyValue.
enum : uint32_t {
  kKeySuccessor = 0x1,
  kKeyUnpadded = 0x2,  // a prefix searched: an 8-bit text keeps its own length
  kKeyRawBytes = 0x20,
};

// The content properties of object memos that keep parts.
enum : int32_t {
  kItemPropertyMemoSize = 115,
  kItemPropertyMemoContent = 118,
  kItemPropertyMemoText = 120,
};
inline bool bIsMemoContentProperty(int32_t property) noexcept {
  return property == kItemPropertyMemoSize || property == kItemPropertyMemoContent ||
         property == kItemPropertyMemoText;
}

// The memo mode answered by items that are not memos.
inline constexpr uint32_t kPlainItemMemoMode = 1004;

// An item's state read from a data source's stream, for the item to take.
struct SItemStreamState {
  uint32_t enabled = 1;
  std::unique_ptr<CItemSearchState> search;  // none read
};

class CSourceItem {
 public:
  // Takes a use of the description; the data source then adds the item to
  // its lists, each with AddUse.
  CSourceItem(IItemSource& dataSource, CItemDescription& description) noexcept;
  CSourceItem(const CSourceItem&) = delete;
  CSourceItem& operator=(const CSourceItem&) = delete;

  void AddUse() noexcept { ++m_uses; }
  // The last use detaches the item; it is deleted when no holder is left.
  void Release() noexcept;
  void AddHolder() noexcept { ++m_holders; }
  // The last holder deletes the item when no use is left.
  void ReleaseHolder() noexcept;
  // Once: gives the description back and forgets the data source.
  void Detach() noexcept;
  bool bIsDetached() const noexcept { return (m_flags & kDetached) != 0; }
  void SetEnabled(bool enabled) noexcept { m_enabled = enabled ? 1 : 0; }
  // Builds the search state that suits the data source's physical kind (or
  // none); one held already hands its contents over and is deleted.
  void AttachSearchState();
  CItemSearchState* pGetSearchState() const noexcept { return m_search.get(); }
  // The state of the same item of another data source (this one's copy):
  // the enabled word and the search state, its data source cloned through
  // the map.
  void CloneFrom(const CSourceItem& source, CCloneMap& map);

  // The item's state in a data source's stream: the tag, the flags, three
  // reserved words and the enabled word; with kStreamSearchState in the
  // flags then the search state (a 0 byte when it keeps none).
  static constexpr uint8_t kStreamTag = 16;
  static constexpr uint32_t kStreamSearchState = 0x8;
  bool bWriteToStream(CBinaryStream& stream, uint32_t flags) const;
  // Reads the form after its tag into read, changing nothing; false for a
  // damaged form or a search state this item keeps none of.
  bool bReadFromStream(CBinaryStream& stream, SItemStreamState* read) const;
  // The state read becomes the item's (its search state keeps the walk's
  // place, which the form does not carry).
  void TakeStreamState(const SItemStreamState& read);

  // Checks a call on the element (-1 the item itself, which must have one
  // element, or 1 to the dimension, made 0-based here). On failure fills
  // the error object (when given) and answers false: 71024 not in use,
  // 71010 -1 on an array, 71013 an index out of range, 71007 a write to a
  // composite key, 71036 a disabled item.
  bool bCheckElement(int32_t& element, bool write, CXError* error) const noexcept;
  // The same for a property of the item.
  bool bCheckPropertyElement(int32_t property, int32_t& element, CXError* error) const noexcept;

  IItemSource* pGetDataSource() const noexcept { return m_source; }
  const CItemDescription* pGetDescription() const noexcept { return m_description; }
  // 0 when the item is not in use.
  uint32_t nGetLanguageType() const noexcept;
  uint32_t nGetDimension() const noexcept;
  bool bIsUsable() const noexcept;
  bool bIsComposite() const noexcept;

  virtual int32_t nGetMemoSlot() const noexcept { return -1; }
  virtual uint32_t nGetMemoMode() const noexcept { return kPlainItemMemoMode; }

  // The value operations on the element of the current record, checked as
  // bCheckElement checks; a failure fills the error object (when given)
  // and answers false.
  // The value with the item's language type; a null item reads as the
  // empty value.
  virtual bool bGetValue(CTypedValue& value, int32_t element, CXError* error);
  // The element's key form into the buffer (at most length bytes).
  virtual bool bGetValueText(uint8_t* buffer, uint32_t length, int32_t element, CXError* error);
  // The element's bytes in the item's own form handed to the receiver.
  virtual bool bGetValueTo(IValueReceiver& receiver, int32_t element, CXError* error);
  // The value converted to the item's type and stored; a null value is
  // stored as the empty value.
  virtual bool bSetValue(const CTypedValue& value, int32_t element, CXError* error);
  // The provider's value stored as bSetValue stores it (none: the empty
  // value); the item then has a value.
  virtual bool bSetValueFrom(IValueProvider* provider, int32_t element, CXError* error);
  bool bIsRead() const noexcept { return (m_flags & kReadMark) != 0; }

  // The item's properties by number at the element, checked as
  // bCheckElement checks (the bound of a composite key is its number of
  // components; an object memo's content properties take any element):
  // 92 its null state in the current record, 132 whether it can be null
  // at all (read only), 115, 118 and 120 an object memo's size, content and
  // text. Any other number is refused with 72106 naming the item.
  bool bGetProperty(int32_t property, CTypedValue& value, int32_t element, CXError* error);
  // Property 92: true makes the item null, false gives it a value; 71039
  // when the file keeps no nulls, 71043 when the item takes none.
  bool bSetProperty(int32_t property, const CTypedValue& value, int32_t element, CXError* error);

  // The key bytes of a value for the item's searches and filters: written
  // as a write of the item writes it (zeros past the item up to the key's
  // size). Options: kKeyRawBytes takes the value's bytes as they are,
  // kKeySuccessor the next key after it. A composite key takes the bytes
  // of a byte string or an 8-bit text as they stand (zeros up to the key's
  // size) and raises 71049 for any other value. An 8-bit text of a file
  // whose records pad their texts is padded with spaces as they are,
  // unless kKeyUnpadded. A value that does not convert raises 71051.
  std::vector<uint8_t> BuildKeyValue(const CTypedValue& value, uint32_t options) const;

 protected:
  virtual ~CSourceItem();
  // Checks the call, then runs the body on the current record and the
  // 0-based element; the body raises its failures: an engine error is
  // copied into the error object, any other reported as the internal
  // error 72326.
  template <class Body>
  bool bGuarded(int32_t element, bool write, CXError* error, Body&& body);
  // Runs the body on the current record and the checked element, its
  // failures reported as bGuarded reports them.
  template <class Body>
  bool bRunChecked(uint32_t element, CXError* error, Body&& body);
  // The content properties of an object memo that keeps parts (115 its
  // size, 118 its content, 120 its text); other items answer 0, an empty
  // buffer and an empty text.
  virtual bool bHasMemoContentProperties() const noexcept { return false; }
  virtual void ReadMemoContentProperty(int32_t property, CTypedValue& value, CRecordBuffer& record);
  void MarkRead() noexcept { m_flags |= kReadMark; }
  const std::u16string& FileName() const noexcept;
  // The element's significant bytes handed to the receiver (an 8-bit text
  // padded as the data source's settings ask); false when the item's bytes
  // are not its value or the receiver refuses them.
  bool bHandBytes(IValueReceiver& receiver, const CRecordBuffer& record, uint32_t element, CXError* error) const;
  // The element's value (raised failures).
  void ReadValue(CTypedValue& value, const CRecordBuffer& record, uint32_t element) const;
  // The value converted to the item's type into the element.
  void WriteValueAt(CRecordBuffer& record, const CTypedValue& value, uint32_t element);
  // The value a write stores: a null or marked value is the empty value of
  // the item's type (the language never leaves an item null).
  CTypedValue WrittenValue(const CTypedValue& value) const;
  // The value converted to the item's language type (a memory reference
  // first made the byte string it stands for); a conversion that answers more than a loss of
  // range raises 71002.
  void ConvertForWrite(CTypedValue& value) const;
  // The memos of records as the data source loads them.
  KeyMemoReader SourceMemos() const;
  // 71036 for a disabled item, else the checked element made 0-based.
  bool bCheckEnabled(int32_t& element, CXError* error) const noexcept;

 private:
  enum : uint8_t {
    kDetached = 0x01,
    kUsable = 0x02,
    kReadMark = 0x04,
  };

  IItemSource* m_source;
  CItemDescription* m_description;
  std::unique_ptr<CItemSearchState> m_search;
  uint32_t m_enabled = 1;
  int32_t m_uses = 0;
  int32_t m_holders = 0;
  uint8_t m_flags = kUsable;
};

template <class Body>
bool CSourceItem::bGuarded(int32_t element, bool write, CXError* error, Body&& body) {
  return bCheckElement(element, write, error) && bRunChecked(uint32_t(element), error, body);
}

template <class Body>
bool CSourceItem::bRunChecked(uint32_t element, CXError* error, Body&& body) {
  try {
    CRecordBuffer* record = m_source->pGetCurrentRecord();
    if (!record) throw _CXErrorModule7(kErrItemNotInUse);
    body(*record, element);
    if (error && error->bIsError()) error->Reset();
    return true;
  } catch (const _CXErrorModule7& raised) {
    if (error) error->CopyFrom(raised.Error());
  } catch (...) {
    if (error) error->SetError(DatabaseModuleInfo(), kErrInternalFailure);
  }
  return false;
}
