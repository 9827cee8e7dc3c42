/*
 * Reads and writes one item's value in the data source's current record and builds the key bytes
 * for searches on that item. The value calls run through bGuarded, which checks use, subscript and
 * enabled state, fetches the record and turns raised errors into a false answer. Reads go through
 * bHandBytes or a key builder, while writes convert a copy of the value before a CRecordView
 * stores it. BuildKeyValue needs no record and raises its errors straight to its caller. Uses and
 * holders are counted apart: the last use detaches the item, and the object lives on until its
 * holders are gone too.
 */
#include "database/records/SourceItem.h"

#include <algorithm>
#include <cstring>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "database/component/DatabaseModule.h"
#include "database/datasource/StoredKeyValue.h"
#include "database/descriptions/ItemDescription.h"
#include "database/descriptions/ItemTypes.h"
#include "database/records/ItemValueTransfer.h"
#include "database/records/KeyValues.h"
#include "database/records/RecordBuffer.h"
#include "database/records/RecordView.h"
#include "database/records/TextConversion.h"

// The answer depends on the physical kind and on whether the item is a key. With a key size of 10,
// a key item gets 18 bytes for kind 1 but 10 for kind 13. An unlisted kind gives 0, on which
// AttachSearchState keeps no search state.
uint32_t nSearchKeySize(uint32_t physicalKind, const CItemDescription& item) noexcept {
  const bool computed = item.bIsKey();
  switch (physicalKind) {
    case 1: case 2: case 6: case 16: case 18:
      return computed ? item.nGetKeySize() + 8 : item.nItemSize();
    case 3: case 9: case 14:
      return item.nItemSize();
    case 4: case 15:
      return item.nGetKeySize();
    case 13:
      return computed ? item.nGetKeySize() : item.nItemSize();
    default:
      return 0;
  }
}

namespace {

// Text keys end at their terminator: one byte for 8-bit texts, two for
// Unicode texts and text memos.
uint32_t nTextTerminator(const CItemDescription& item) noexcept {
  switch (item.nKind()) {
    case kKindText: return 1;
    case kKindUnicode: case kKindTextMemo: return 2;
    default: return 0;
  }
}

// The conversion flags of the item's values: those of its stored type and,
// for an 8-bit text, the padding its data source's settings give it.
uint32_t nTransferFlags(const CItemDescription& item, int32_t padding) noexcept {
  uint32_t flags = 0;
  if (item.nItemType() == kItemTypeText11) flags = kTransferStoredType11;
  if (item.nItemType() == kItemTypeDate) flags = kTransferStoredType14;
  // Padding 0 adds no flag, 2 asks for trimming and any other value for padding. The flag is or-ed
  // in so that a stored-type flag set above survives.
  if (item.nKind() == kKindText && padding != 0) flags |= padding == 2 ? kTransferTrimText : kTransferPadText;
  return flags;
}

// The size code of the item's values: numerics give their digits and
// scale, the others their element size.
uint32_t nSizeCode(const CItemDescription& item) noexcept {
  // Precision sits above the low byte and scale in it: precision 10 with scale 2 gives 10 * 256 +
  // 2 = 2562.
  if (item.nValueType() == kTypeNumeric) return uint32_t(item.nPrecision()) << 8 | item.nScale();
  return item.nElementSize();
}

// The bytes of a value as they stand: a text's or a byte string's
// content, else its fixed image.
std::vector<uint8_t> RawBytes(const CTypedValue& value) {
  // A failed call below gives an empty vector, the same answer as for a value without content.
  CTypedValue own(value);
  const void* content = nullptr;
  uint32_t size = 0;
  if (bIsContentType(own.nLowType())) {
    if (IsFailure(own.nGetContentPtr(&content)) || IsFailure(own.nGetDataSize(&size))) return {};
    const auto* bytes = static_cast<const uint8_t*>(content);
    return bytes ? std::vector<uint8_t>(bytes, bytes + size) : std::vector<uint8_t>();
  }
  if (IsFailure(own.nGetDataSize(&size))) return {};
  // The size is capped at the value's fixed storage, so a larger reported size cannot make the
  // copy read past it.
  return std::vector<uint8_t>(own.pData(), own.pData() + std::min<uint32_t>(size, kTypedValueDataSize));
}

CTypedValue ByteString(const std::vector<uint8_t>& bytes) {
  CTypedValue value;
  value.SetType(kTypeBuffer);
  value.nSetContent(bytes.data(), uint32_t(bytes.size()));
  return value;
}

}  // namespace

// The use count starts at 0, so the item is not usable until the first AddUse.
CSourceItem::CSourceItem(IItemSource& dataSource, CItemDescription& description) noexcept
    : m_source(&dataSource), m_description(&description) {
  description.AddRef();
}

// Detach does nothing the second time, so the description is given back once, whether or not
// Release has already detached the item.
CSourceItem::~CSourceItem() { Detach(); }

void CSourceItem::Release() noexcept {
  // A surplus release is ignored, so the count never goes below zero and Detach is not run for it.
  if (m_uses <= 0) return;
  if (--m_uses > 0) return;
  // Detaching comes before the holder test: an item that still has holders stays allocated, but
  // its checked calls now fail with kErrItemNotInUse.
  Detach();
  // Nothing may touch the object after this line.
  if (m_holders == 0) delete this;
}

void CSourceItem::ReleaseHolder() noexcept {
  if (m_holders <= 0) return;
  if (--m_holders == 0 && m_uses == 0) delete this;
}

void CSourceItem::Detach() noexcept {
  if (bIsDetached()) return;
  m_flags |= kDetached;
  m_search.reset();
  // Balances the AddRef of the constructor, and must come before the pointer is cleared.
  if (m_description) m_description->Release();
  m_description = nullptr;
  m_source = nullptr;
}

void CSourceItem::AttachSearchState() {
  if (!m_source || !m_description) return;
  const uint32_t size = nSearchKeySize(m_source->nGetPhysicalKind(), *m_description);
  std::unique_ptr<CItemSearchState> fresh;
  if (size) {
    fresh = std::make_unique<CItemSearchState>(size, nTextTerminator(*m_description), m_description->pGetCollation());
    if (m_search) fresh->CopyFrom(*m_search);
    // Set after the copy, so the new state is bound to this item's own data source.
    fresh->SetSource(m_source);
  }
  // With a size of 0, fresh is still null and this drops any state held before.
  m_search = std::move(fresh);
}

void CSourceItem::CloneFrom(const CSourceItem& source, CCloneMap& map) {
  m_enabled = source.m_enabled;
  // No state is created here: unless both items already hold one, only the enabled word is taken
  // over. AttachSearchState therefore has to run on the copy first.
  if (m_search && source.m_search) m_search->CloneFrom(*source.m_search, map);
}

const std::u16string& CSourceItem::FileName() const noexcept {
  // The function returns a reference, so a detached item needs an empty string that outlives the
  // call.
  static const std::u16string none;
  return m_source ? m_source->FileName() : none;
}

// A true answer also means that m_source and m_description are set, because Detach clears them and
// sets the flag together. Code that dereferences either one relies on this test having passed.
bool CSourceItem::bIsUsable() const noexcept {
  return m_uses > 0 && !bIsDetached() && (m_flags & kUsable) != 0;
}

uint32_t CSourceItem::nGetLanguageType() const noexcept { return bIsUsable() ? m_description->nValueType() : 0; }

uint32_t CSourceItem::nGetDimension() const noexcept { return bIsUsable() ? m_description->nDimension() : 0; }

bool CSourceItem::bIsComposite() const noexcept { return bIsUsable() && m_description->bIsComposite(); }

namespace {

// A check's failure into the error object (when given): false.
auto FailureInto(CXError* error) {
  return [error](uint32_t code, auto... inserts) {
    if (error) error->SetError(DatabaseModuleInfo(), code, inserts...);
    return false;
  };
}

}  // namespace

// The use check comes first because the subscript check dereferences the description. The element
// is rewritten only on success: with dimension 5, subscript 1 becomes 0 and 5 becomes 4, while -1
// and 6 are refused. An element already converted must not be passed in again, as it would be
// shifted a second time.
bool CSourceItem::bCheckElement(int32_t& element, bool write, CXError* error) const noexcept {
  const auto fail = FailureInto(error);
  if (!bIsUsable()) return fail(kErrItemNotInUse);
  return bCheckSubscript(*m_description, FileName().c_str(), element, write, fail) && bCheckEnabled(element, error);
}

bool CSourceItem::bCheckPropertyElement(int32_t property, int32_t& element, CXError* error) const noexcept {
  const auto fail = FailureInto(error);
  if (!bIsUsable()) return fail(kErrItemNotInUse);
  if (bHasMemoContentProperties() && bIsMemoContentProperty(property)) {
    // The caller's subscript is dropped, and bCheckEnabled turns -1 into element 0.
    element = -1;
    return bCheckEnabled(element, error);
  }
  // Returned directly, since bCheckElement already makes the element 0-based. It is checked as a
  // read even when a property is being set.
  if (!m_description->bIsComposite()) return bCheckElement(element, false, error);
  const int32_t components = int32_t(m_description->Components().size());
  // A composite key counts its components here, not its dimension: with 3 components, -1 and 1 to
  // 3 pass and 4 is refused.
  if (element != -1 && (element < 1 || element > components))
    return fail(kErrElementIndex, element, FileName().c_str(), m_description->Name().c_str());
  return bCheckEnabled(element, error);
}

bool CSourceItem::bCheckEnabled(int32_t& element, CXError* error) const noexcept {
  if (!m_enabled) return FailureInto(error)(kErrItemDisabled, m_description->Name().c_str(), FileName().c_str());
  // Runs after the last test, so a refused call leaves the caller's element as it was.
  element = int32_t(nSubscriptElement(element));
  return true;
}

bool CSourceItem::bHandBytes(IValueReceiver& receiver, const CRecordBuffer& record, uint32_t element,
                             CXError* error) const {
  uint32_t length = 0;
  const uint8_t* bytes = pGetItemContent(*m_description, record, element, &length);
  // The error object is not filled here. The callers raise kErrConverter on a false answer.
  if (!bytes) return false;
  // Only 8-bit texts take a padding: the others need not look it up.
  const int32_t padding = m_description->nKind() == kKindText ? m_source->nGetTextPaddingOf(*m_description) : 0;
  return receiver.bTakeBytes(bytes, length, m_description->nValueType(), nTransferFlags(*m_description, padding),
                             nSizeCode(*m_description), error);
}

void CSourceItem::ReadValue(CTypedValue& value, const CRecordBuffer& record, uint32_t element) const {
  // Wraps the caller's value as a receiver, so reading into a value takes the same path as handing
  // bytes to an outside receiver.
  CLanguageValue into(value);
  if (!bHandBytes(into, record, element, nullptr)) throw _CXErrorModule7(kErrConverter, m_description->Name().c_str());
}

void CSourceItem::WriteValueAt(CRecordBuffer& record, const CTypedValue& value, uint32_t element) {
  CTypedValue own(value);
  // Converted on a copy and before the record is bound, so a value that does not convert leaves
  // both the record and the caller's value unchanged.
  ConvertForWrite(own);
  CRecordView view;
  view.Bind(*m_source->pGetFileDescription(), record);
  if (!view.WriteItemValue(*m_description, own, element))
    throw _CXErrorModule7(kErrConverter, m_description->Name().c_str());
}

CTypedValue CSourceItem::WrittenValue(const CTypedValue& value) const {
  CTypedValue own(value);
  if (own.nType() & kTypeMarkerBits) {
    own = CTypedValue();
    own.SetType(uint16_t(m_description->nValueType()));
  }
  return own;
}

void CSourceItem::ConvertForWrite(CTypedValue& value) const {
  // Must come before the type is read below: the value is a byte string from here on, and an item
  // of that type then needs no conversion.
  if (value.nLowType() == kTypeMemoryRef) value = ByteString(RawBytes(value));
  const uint32_t target = m_description->nValueType();
  const uint32_t type = value.nLowType();
  // Two 8-bit text types count as the same type, so no conversion is run between them.
  if (type == target || (bIsAnsiText(type) && bIsAnsiText(target))) return;
  const int result = nConvertValue(value, target);
  if (result != kResultOk && result != kResultOutOfRange)
    throw _CXErrorModule7(kErrValueNotConverted, FileName().c_str(), m_description->Name().c_str());
}

KeyMemoReader CSourceItem::SourceMemos() const {
  // Captures the data source pointer and not the item. The cast is needed because the reader is
  // given a const record while pLoadMemo takes a mutable one.
  return [source = m_source](const CRecordBuffer& record, const CItemDescription& item) {
    return source->pLoadMemo(const_cast<CRecordBuffer&>(record), item);
  };
}

bool CSourceItem::bGetValue(CTypedValue& value, int32_t element, CXError* error) {
  return bGuarded(element, false, error, [&](CRecordBuffer& record, uint32_t at) {
    ReadValue(value, record, at);
    value.ClearMarkerBits();
    // Reached only when nothing above raised, so a failed read does not mark the item as read.
    MarkRead();
  });
}

bool CSourceItem::bGetValueText(uint8_t* buffer, uint32_t length, int32_t element, CXError* error) {
  return bGuarded(element, false, error, [&](CRecordBuffer& record, uint32_t) {
    if (m_description->bIsComposite()) {
      const std::vector<uint8_t>& key = record.pGetConvertedKey(*m_description, SourceMemos());
      if (buffer && !key.empty()) std::memcpy(buffer, key.data(), std::min(uint32_t(key.size()), length));
    } else {
      // The scratch buffer has 8 bytes beyond the larger of the two sizes, and the built length is
      // capped to it before the copy. With key size 20 and item size 22 it holds 30 bytes; if 20
      // are built and the caller gives room for 12, 12 are copied. The rest of a longer caller
      // buffer is left untouched.
      std::vector<uint8_t> key(std::max(m_description->nGetKeySize(), m_description->nItemSize()) + 8, 0);
      const uint32_t built =
          std::min<uint32_t>(nBuildKeyValue(*m_description, key.data(), record), uint32_t(key.size()));
      if (buffer) std::memcpy(buffer, key.data(), std::min(built, length));
    }
    MarkRead();
  });
}

// Whatever a refusing receiver puts into the error object is replaced, because bRunChecked copies
// the raised kErrConverter over it.
bool CSourceItem::bGetValueTo(IValueReceiver& receiver, int32_t element, CXError* error) {
  return bGuarded(element, false, error, [&](CRecordBuffer& record, uint32_t at) {
    if (m_description->bIsComposite()) {
      // A composite key is handed as the bytes of its components.
      const std::vector<uint8_t>& key = record.pGetConvertedKey(*m_description, SourceMemos());
      CTypedValue value;
      value.SetType(kTypeBuffer);
      if (IsFailure(value.nSetContent(key.data(), uint32_t(key.size()))) || !receiver.bTakeValue(value, error))
        throw _CXErrorModule7(kErrConverter, m_description->Name().c_str());
    } else if (!bHandBytes(receiver, record, at, error)) {
      throw _CXErrorModule7(kErrConverter, m_description->Name().c_str());
    }
    MarkRead();
  });
}

bool CSourceItem::bSetValue(const CTypedValue& value, int32_t element, CXError* error) {
  return bGuarded(element, true, error,
                  [&](CRecordBuffer& record, uint32_t at) { WriteValueAt(record, WrittenValue(value), at); });
}

bool CSourceItem::bSetValueFrom(IValueProvider* provider, int32_t element, CXError* error) {
  return bGuarded(element, true, error, [&](CRecordBuffer& record, uint32_t at) {
    // A missing provider and a provider without a value are treated alike: both fall through to
    // the clearing below.
    if (const CTypedValue* value = provider ? provider->pGetValue() : nullptr) {
      WriteValueAt(record, WrittenValue(*value), at);
      return;
    }
    // Clears this one element and leaves the other elements of an array alone.
    std::memset(record.pGetItemValue(*m_description, at), 0, m_description->nElementSize());
    // The bytes were changed directly and not through a CRecordView, so the converted form kept by
    // the record has to be marked stale or a later read could be served from the old bytes.
    record.MarkConvertedStale(*m_description);
    record.SetItemNull(*m_description, true, -1);
  });
}

// The branches are tried in order, so kKeyRawBytes wins even for a composite key. kKeyUnpadded
// matters only in the last branch.
std::vector<uint8_t> CSourceItem::BuildKeyValue(const CTypedValue& value, uint32_t options) const {
  if (!bIsUsable()) throw _CXErrorModule7(kErrItemNotInUse);
  std::vector<uint8_t> key;
  if (options & kKeyRawBytes) {
    key = RawBytes(value);
  } else if (m_description->bIsComposite()) {
    // A composite key is searched by the bytes of its parts.
    if (!bHoldsKeyBytes(value)) throw _CXErrorModule7(kErrNotKeyBytes, FileName().c_str(), m_description->Name().c_str());
    key = RawBytes(value);
    // Grows the key but never cuts it: for a key size of 10, 6 bytes gain 4 zeros and 12 bytes
    // stay 12.
    key.resize(std::max<size_t>(key.size(), m_description->nGetKeySize()), 0);
  } else if ((options & kKeySuccessor) && m_description->nKind() == kKindUnicode && m_description->pGetCollation()) {
    // A collated text: the successor sorts after every text that starts
    // with it.
    CTypedValue text(value);
    CRefString held;
    if (IsFailure(text.nConvert(kTypeString, 0, nullptr)) || IsFailure(text.nGetRefString(&held)))
      throw _CXErrorModule7(kErrConverter, m_description->Name().c_str());
    CTypedValue successor;
    // The successor is taken on the text before it is converted to stored form. A null text
    // pointer counts as the empty text.
    successor.SetString(SuccessorOfText(held.pszGet() ? held.pszGet() : u"").c_str());
    // Returns here so that the increment at the end is not applied on top of the successor already
    // taken.
    return StoredValue(*m_source->pGetFileDescription(), *m_description, successor);
  } else {
    key = StoredValue(*m_source->pGetFileDescription(), *m_description, value, (options & kKeyUnpadded) != 0);
  }
  // Works in place on the finished key, after any zeros have been added, so the key keeps its
  // length.
  if (options & kKeySuccessor) bIncrementKey(key.data(), uint32_t(key.size()));
  return key;
}
