/*
 * Reads, writes, copies and compares the memo value of an item: the bytes live in a numbered slot
 * of the record, while the item's own place in the record holds a 64-bit memo address. Reading a
 * value loads the memo through the data source first and then takes the bytes from the slot; the
 * raw operations see just what the slot already holds. Written values are reduced to plain bytes
 * by type, and those bytes end in bStoreMemoBytes, which changes the slot, the null state and the
 * change marks together. Object memos travel as memo references and branch off in both directions.
 */
#include "database/records/SourceMemoItem.h"

#include <algorithm>
#include <cstring>

#include "common/values/CTypedValue.h"
#include "common/values/MemoReference.h"
#include "common/values/TypeCodes.h"
#include "database/descriptions/ItemDescription.h"
#include "database/descriptions/ItemTypes.h"
#include "database/foundation/EngineError.h"
#include "database/records/RecordBuffer.h"
#include "database/records/ItemValueTransfer.h"
#include "database/records/RecordMemo.h"

namespace {

// The address is copied bytewise, so the item's place in the record needs no 8-byte alignment.
int64_t MemoAddress(CRecordBuffer& record, const CItemDescription& item) noexcept {
  int64_t address = 0;
  std::memcpy(&address, record.pGetItemValue(item, 0), sizeof address);
  return address;
}

void SetMemoAddress(CRecordBuffer& record, const CItemDescription& item, int64_t address) noexcept {
  std::memcpy(record.pGetItemValue(item, 0), &address, sizeof address);
}

}  // namespace

void CSourceMemoItem::GetMemoBytes(CRecordBuffer& record, const uint8_t** data, uint32_t* length) const noexcept {
  pRefreshMemo(record, data, length);
}

// Both outputs are cleared first, so a caller gets null and 0 when the item has no description or
// the slot no memo. The false passed to pGetMemo keeps a mere read from making a memo.
IRecordMemo* CSourceMemoItem::pRefreshMemo(CRecordBuffer& record, const uint8_t** data,
                                           uint32_t* length) const noexcept {
  *data = nullptr;
  *length = 0;
  const CItemDescription* description = pGetDescription();
  IRecordMemo* memo = description ? record.pGetMemo(m_memoSlot, description->nKind(), false) : nullptr;
  if (memo) *data = memo->pGetData(length);
  return memo;
}

// A kind other than object or text memo falls through to the 8-bit string type. The type is set
// before the content, which is then taken under that type.
bool bSetMemoValue(CTypedValue& value, uint32_t kind, const uint8_t* data, uint32_t length) noexcept {
  uint16_t type = kTypeAnsiString;
  if (kind == kKindObjectMemo) type = kTypeMemoryRef;
  if (kind == kKindTextMemo) {
    type = kTypeString;
    // Wide characters take two bytes each, so an odd last byte is dropped: 7 bytes give a text of
    // 6.
    length &= ~1u;
  }
  value.SetType(type);
  return value.nSetContent(data, length) == kResultOk;
}

bool CSourceMemoItem::ReadValue(CTypedValue& value, CRecordBuffer& record) const noexcept {
  const CItemDescription* description = pGetDescription();
  if (!description) return false;
  const uint8_t* data = nullptr;
  uint32_t length = 0;
  GetMemoBytes(record, &data, &length);
  if (!bSetMemoValue(value, description->nKind(), data, length)) return false;
  // The null marker goes on last, over a value that already has its type and content.
  // bCopyBytesFrom takes it off again before converting.
  if (!record.bHasValue(*description)) value.SetMarkerBits(kTypeNullBit);
  return true;
}

// Null bytes and a zero length both mean an empty memo. When no memo can be made the function
// returns before any mark is touched, so the record's null state and change marks stay as they
// were.
bool bStoreMemoBytes(CRecordBuffer& record, const CItemDescription& item, int32_t slot, const uint8_t* bytes,
                     uint32_t length) {
  if (bytes && length) {
    IRecordMemo* memo = record.pGetMemo(slot, item.nKind(), true);
    if (!memo) return false;
    memo->SetData(bytes, length);
  } else {
    record.ReleaseMemo(slot, false);
  }
  // The second argument says that the item has a value, in spite of the method's name. An emptied
  // memo therefore counts as an empty value, not as null; a caller that wants null must set it
  // afterwards.
  record.SetItemNull(item, true, slot);
  record.MarkMemoChanged(slot);
  record.MarkAllConvertedStale();
  return true;
}

bool CSourceMemoItem::WriteRaw(CRecordBuffer& record, const uint8_t* bytes, uint32_t length) {
  const CItemDescription* description = pGetDescription();
  return description && bStoreMemoBytes(record, *description, m_memoSlot, bytes, length);
}

void CSourceMemoItem::SetFromRecord(CRecordBuffer& record, const CRecordBuffer& other) {
  const CItemDescription* description = pGetDescription();
  if (!description) return;
  record.ReleaseMemo(m_memoSlot, false);
  record.MarkMemoChanged(m_memoSlot);
  record.ClearMemoAddress(*description);
  // Only the null state is taken from the other record. Its memo bytes and address are not read.
  record.SetItemNull(*description, other.bHasValue(*description), m_memoSlot);
}

bool CSourceMemoItem::CopyFromItem(CRecordBuffer& record, const CSourceMemoItem& source, CRecordBuffer& sourceRecord,
                                   uint32_t options) {
  const CItemDescription* description = pGetDescription();
  const CItemDescription* from = source.pGetDescription();
  if (!description || !from) return false;
  // A source item that may not be null counts as having a value whatever its record says.
  const bool hasValue = sourceRecord.bHasValue(*from) || !from->bIsNullable();
  const int64_t address = MemoAddress(sourceRecord, *from);
  // This option wins over the other two: no bytes are copied even if they are set as well.
  if (options & kCopyMemoReference) {
    // Address 500 is stored as -500, while -1, the address of no memo, stays -1, since negating it
    // would give 1. The subtraction is done unsigned because negating the smallest 64-bit number
    // would overflow as signed.
    SetMemoAddress(record, *description, address == -1 ? -1 : int64_t(0 - uint64_t(address)));
    // The slot must stop counting as loaded, or its old content would pass for the memo that the
    // new address stands for.
    record.ClearMemoLoaded(m_memoSlot);
  } else {
    if (!(options & kCopyAddressOnly)) {
      if (!bCopyBytesFrom(record, source, sourceRecord)) return false;
      if (description->nKind() == kKindObjectMemo && from->nKind() == kKindObjectMemo)
        CopyDetailsFrom(record, source, sourceRecord);
    }
    // With kCopyAddressOnly the slot is left untouched and just the address changes; with
    // kCopyWithAddress the address follows the bytes written above.
    if (options & (kCopyAddressOnly | kCopyWithAddress)) SetMemoAddress(record, *description, address);
  }
  // This has to come last: WriteRaw marks the item as having a value, which would be wrong for a
  // null source.
  record.SetItemNull(*description, hasValue, m_memoSlot);
  return true;
}

bool CSourceMemoItem::bCopyBytesFrom(CRecordBuffer& record, const CSourceMemoItem& source,
                                     CRecordBuffer& sourceRecord) {
  CTypedValue value;
  if (!source.ReadValue(value, sourceRecord)) return false;
  // A null source is handled here as its content without the marker; CopyFromItem restores the
  // null state once the bytes are written.
  value.ClearMarkerBits();
  // A memory reference counts as a byte string: no conversion between them.
  const auto bytesAsBuffer = [](uint16_t type) { return type == kTypeMemoryRef ? uint16_t(kTypeBuffer) : type; };
  const uint16_t type = bytesAsBuffer(uint16_t(pGetDescription()->nValueType()));
  // The conversion is skipped when both types agree after the mapping, so an object memo's bytes
  // reach a byte string item unchanged, and the other way round.
  if (bytesAsBuffer(value.nLowType()) != type && value.nConvert(type, 0, nullptr) != kResultOk) return false;
  const void* data = nullptr;
  uint32_t length = 0;
  if (value.nGetContentPtr(&data) != kResultOk || value.nGetDataSize(&length) != kResultOk) return false;
  // The data pointer belongs to the local value, which lives until WriteRaw has returned.
  return WriteRaw(record, static_cast<const uint8_t*>(data), length);
}

bool CSourceMemoItem::bEqualsRaw(CRecordBuffer& record, const uint8_t* bytes, uint32_t length) const noexcept {
  const uint8_t* data = nullptr;
  uint32_t held = 0;
  GetMemoBytes(record, &data, &held);
  // Held bytes "abcd" match "ab" but not "abcde". A length of 0 matches any memo, even a missing
  // one, and keeps memcmp away from the null pointer that a missing memo gives.
  return held >= length && (length == 0 || std::memcmp(data, bytes, length) == 0);
}

// The item must have a description, as it is used unchecked. The data source is asked first, so
// that a new empty memo is made only when it gives none.
IRecordMemo* CSourceMemoItem::pGetMemoObject(CRecordBuffer& record, bool create) {
  const CItemDescription& description = *pGetDescription();
  IRecordMemo* memo = pGetDataSource()->pLoadMemo(record, description);
  if (!memo && create) memo = record.pGetMemo(m_memoSlot, description.nKind(), true);
  return memo;
}

const IRecordMemo* CSourceMemoItem::pLoadMemoContent(CRecordBuffer& record) {
  const IRecordMemo* memo = pGetMemoObject(record, false);
  if (memo) memo->LoadContent();
  return memo;
}

void CSourceMemoItem::LoadedBytes(CRecordBuffer& record, const uint8_t** data, uint32_t* length) {
  // The returned memo is not needed here: the call is made for its loading, after which the slot
  // can be read like one that was loaded before.
  pLoadMemoContent(record);
  GetMemoBytes(record, data, length);
  if (pGetDescription()->nKind() == kKindTextMemo) *length &= ~1u;
}

// The value is wrapped as a receiver, so both ways of reading share the code of bGetValueTo.
bool CSourceMemoItem::bGetValue(CTypedValue& value, int32_t element, CXError* error) {
  CLanguageValue into(value);
  return bGetValueTo(into, element, error);
}

bool CSourceMemoItem::bGetValueText(uint8_t*, uint32_t, int32_t, CXError*) { return false; }

bool CSourceMemoItem::bGetValueTo(IValueReceiver& receiver, int32_t element, CXError* error) {
  return bGuarded(element, false, error, [&](CRecordBuffer& record, uint32_t) {
    const uint8_t* data = nullptr;
    uint32_t length = 0;
    LoadedBytes(record, &data, &length);
    const CItemDescription& description = *pGetDescription();
    // An object memo is handed over as a whole reference; the other kinds go as bytes along with
    // the item's value type and element size, from which the receiver can build its own form.
    const bool taken = description.nKind() == kKindObjectMemo
                           ? receiver.bTakeValue(MemoReferenceValue(data, length), error)
                           : receiver.bTakeBytes(data, length, description.nValueType(), 0,
                                                 description.nElementSize(), error);
    if (!taken) throw _CXErrorModule7(kErrConverter, description.Name().c_str());
    // The item is marked as read only after the receiver has taken the value; a refusal throws
    // before this.
    MarkRead();
  });
}

bool CSourceMemoItem::bSetValue(const CTypedValue& value, int32_t element, CXError* error) {
  return bGuarded(element, true, error, [&](CRecordBuffer& record, uint32_t) {
    WriteMemoValue(record, value.bIsNull() ? nullptr : &value);
  });
}

bool CSourceMemoItem::bSetValueFrom(IValueProvider* provider, int32_t element, CXError* error) {
  return bGuarded(element, true, error, [&](CRecordBuffer& record, uint32_t) {
    const CTypedValue* value = provider ? provider->pGetValue() : nullptr;
    // A missing provider, a provider without a value and a null value all come down to a null
    // pointer, which empties the memo.
    WriteMemoValue(record, value && !value->bIsNull() ? value : nullptr);
  });
}

void CSourceMemoItem::WriteMemoValue(CRecordBuffer& record, const CTypedValue* value) {
  CTypedValue own;
  // The empty text stands in for null: it passes through the same conversions, ends with size 0
  // and so makes WriteRaw release the slot. The copy is needed because nConvert changes the value
  // in place.
  own.SetString(u"");
  if (value) own = *value;
  const CItemDescription& description = *pGetDescription();
  if (description.nKind() == kKindObjectMemo) {
    WriteObjectMemo(record, own);
    return;
  }
  // Another item's object memo gives its bytes.
  if (!bMemoReferenceToBytes(own)) throw _CXErrorModule7(kErrConverter, description.Name().c_str());
  const void* content = nullptr;
  uint32_t size = 0;
  // The order matters: the pointer and the size are asked for after the conversion, since they
  // describe the converted content held by the local copy.
  if (IsFailure(own.nConvert(uint16_t(description.nValueType()), 0, nullptr)) ||
      IsFailure(own.nGetContentPtr(&content)) || IsFailure(own.nGetDataSize(&size)))
    throw _CXErrorModule7(kErrConverter, description.Name().c_str());
  if (!WriteRaw(record, static_cast<const uint8_t*>(content), size))
    throw _CXErrorModule7(kErrConverter, description.Name().c_str());
}

void CSourceMemoItem::WriteObjectMemo(CRecordBuffer& record, const CTypedValue& value) {
  const char16_t* name = pGetDescription()->Name().c_str();
  CTypedValue own(value);
  const uint32_t type = own.nLowType();
  const void* content = nullptr;
  uint32_t size = 0;
  // The test relies on the integer type codes lying side by side between these two. Widening to 64
  // bits gives one stored size: 5 takes eight bytes, whether it came as an 8-bit or a 32-bit
  // number, and 0 gives size 0, which empties the memo.
  if (type >= kTypeUInt8 && type <= kTypeInt32Alias) {
    if (IsFailure(own.nConvert(kTypeInt64, 0, nullptr))) throw _CXErrorModule7(kErrConverter, name);
    int64_t number = 0;
    std::memcpy(&number, own.pData(), sizeof number);
    content = own.pData();
    size = number == 0 ? 0 : uint32_t(sizeof number);
  } else if (bIsContentType(type)) {
    // A text or byte string gives its bytes as they stand, as the
    // conversion to a byte string would: the engine needs no converter.
    if (IsFailure(own.nGetContentPtr(&content)) || IsFailure(own.nGetDataSize(&size)))
      throw _CXErrorModule7(kErrConverter, name);
  } else if (const CMemoReference* reference = pMemoReferenceOf(own)) {
    WriteMemoReference(record, *reference);
    return;
  } else if (type == kTypeSharedData || type == kTypeCountedObject || type == kTypeTypeValue) {
    throw _CXErrorModule7(kErrConverter, name);
  } else if (IsFailure(own.nGetDataSize(&size))) {
    throw _CXErrorModule7(kErrConverter, name);
  } else {
    content = own.pData();
    // The cap keeps the copy within the value's fixed data area, even if the reported size is
    // larger.
    size = std::min<uint32_t>(size, kTypedValueDataSize);
  }
  if (!WriteRaw(record, static_cast<const uint8_t*>(content), size)) throw _CXErrorModule7(kErrConverter, name);
}

CTypedValue CSourceMemoItem::MemoReferenceValue(const uint8_t* data, uint32_t length) {
  const std::u16string& name = pGetDescription()->Name();
  CMemoReference* reference = CMemoReference::pCreate();
  if (!reference) throw _CXErrorModule7(kErrConverter, name.c_str());
  CTypedValue value;
  SetMemoReference(value, reference);
  // The creating reference is given up once the value holds its own. From here the value keeps the
  // object alive for the calls below, and a throw frees it together with the value.
  reference->Release();
  reference->SetItemName(name);
  reference->SetFileName(FileName());
  reference->SetContext(pGetDataSource()->pGetOwningContext());
  if (!reference->bSetInlineData(data, length)) throw _CXErrorModule7(kErrConverter, name.c_str());
  return value;
}

// The order of the tests decides: a linked file comes before carried bytes, and bytes come before
// the comparison of names. A reference that names this very item but carries bytes therefore has
// them stored.
void CSourceMemoItem::WriteMemoReference(CRecordBuffer& record, const CMemoReference& reference) {
  const CItemDescription& description = *pGetDescription();
  if (reference.bHas(CMemoReference::kLinkedFile)) {
    SetMemoFile(record, reference.LinkedPath(), reference.nLinkedType(), 0);
    return;
  }
  if (reference.bHas(CMemoReference::kDataGiven | CMemoReference::kInlineData)) {
    const CRefString data = reference.InlineData();
    if (!WriteRaw(record, data.pBytes(), data.nByteLength()))
      throw _CXErrorModule7(kErrConverter, description.Name().c_str());
    return;
  }
  // Nothing in the engine encodes an image object.
  if (reference.bHas(CMemoReference::kImageGiven)) throw _CXErrorModule7(kErrConverter, description.Name().c_str());
  // This very memo changes nothing; a reference of no context names no memo.
  if (reference.ItemName() == description.Name() && reference.FileName() == FileName()) return;
  if (!reference.pContext()) {
    // The result can be ignored: emptying a slot makes no memo, and making one is the step that
    // can fail once the item has a description.
    WriteRaw(record, nullptr, 0);
    return;
  }
  // Another file's memo by its record: only the references of server
  // tables come without the bytes.
  throw _CXErrorModule7(kErrConverter, description.Name().c_str());
}

void CSourceMemoItem::CloneMemoFrom(const CSourceMemoItem& source, CCloneMap& map) {
  CloneFrom(source, map);
  // The slot number belongs to this class and is private to it, so CloneFrom of the base class
  // cannot carry it over.
  m_memoSlot = source.m_memoSlot;
}
