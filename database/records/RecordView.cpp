/*
 * Moves values between the items of a bound record image and typed values. Bind comes first and
 * keeps bare pointers, so description and buffer must outlive the view's use; without a buffer,
 * reads and writes return false and resets do nothing. A read locates the bytes through
 * pGetItemContent and copies them into the value. A write converts its own copy of the value and
 * passes it to the buffer, which stores it. Memos leave this path early in both directions, as
 * their bytes are reached through slots.
 */
#include "database/records/RecordView.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "database/component/DatabaseModule.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/foundation/EngineError.h"
#include "database/descriptions/ItemTypes.h"
#include "database/records/RecordBuffer.h"
#include "database/records/ItemValueTransfer.h"
#include "database/records/RecordMemo.h"
#include "database/records/SourceMemoItem.h"
#include "database/records/TextConversion.h"

namespace {

// The stored length of a text element: up to its terminator.
uint32_t nTextLength(const uint8_t* place, uint32_t size, uint32_t kind) noexcept {
  // Wide text advances by two bytes and ends at a zero pair: 41 00 42 00 00 00 gives 4. A text
  // that fills its element has no terminator and counts in full.
  uint32_t length = 0;
  if (kind == kKindUnicode) {
    while (length + 1 < size && (place[length] || place[length + 1])) length += 2;
  } else {
    while (length < size && place[length]) ++length;
  }
  return length;
}

bool bHoldsContent(uint32_t kind) noexcept { return kind == kKindText || kind == kKindUnicode || kind == kKindBinary; }

// Kinds whose values this view does not move: memos (their slots) and
// numerics (held by pointer).
bool bOutOfReach(const CItemDescription& item, uint32_t element) noexcept {
  // The element is 0-based, so one equal to the dimension is already outside.
  const uint32_t kind = item.nKind();
  return bIsMemoKind(kind) || kind == kKindNumeric || item.nElementSize() == 0 || element >= item.nDimension();
}

}  // namespace

void CRecordView::Bind(const CFileDescription& description, CRecordBuffer& buffer) noexcept {
  m_description = &description;
  m_buffer = &buffer;
}

const uint8_t* pGetItemContent(const CItemDescription& item, const CRecordBuffer& record, uint32_t element,
                               uint32_t* length) noexcept {
  const uint32_t kind = item.nKind();
  *length = 0;
  if (bOutOfReach(item, element)) return nullptr;
  const uint8_t* place = record.pGetItemValue(item, element);
  const uint32_t size = item.nElementSize();
  // A binary element starts with its length in two bytes, low byte first. The length is capped by
  // the room after them: in a 10-byte element a stored 300 is read as 8.
  if (kind == kKindBinary) {
    *length = std::min<uint32_t>(uint32_t(place[0] | place[1] << 8), size - 2);
    return place + 2;
  }
  *length = bHoldsContent(kind) ? nTextLength(place, size, kind) : size;
  return place;
}

bool CRecordView::ReadItemValue(const CItemDescription& item, CTypedValue* value, uint32_t element) const {
  // A composite key is built from its parts: their bytes one after the
  // other, as a buffer.
  if (item.bIsComposite()) {
    // A composite key has a single element, and its parts can only be gathered from a record.
    if (!m_buffer || element != 0) return false;
    // The buffer takes the larger of the two sizes as room for building, then shrinks to the
    // length that nBuildKeyValue returns.
    std::vector<uint8_t> key(std::max(item.nGetKeySize(), item.nItemSize()), 0);
    key.resize(nBuildKeyValue(item, key.data(), *m_buffer));
    value->SetType(kTypeBuffer);
    return !IsFailure(value->nSetContent(key.data(), uint32_t(key.size())));
  }
  // A memo is read through its slot (none: no bytes).
  if (bIsMemoKind(item.nKind())) {
    if (!m_buffer || element != 0) return false;
    const IRecordMemo* memo = m_buffer->pGetMemo(int32_t(item.nRank()), item.nKind(), false);
    uint32_t size = 0;
    const uint8_t* data = memo ? memo->pGetData(&size) : nullptr;
    return bSetMemoValue(*value, item.nKind(), data, data ? size : 0);
  }
  uint32_t length = 0;
  const uint8_t* bytes = m_buffer ? pGetItemContent(item, *m_buffer, element, &length) : nullptr;
  // Numerics and elements outside the dimension end here, before the caller's value is touched.
  if (!bytes) return false;
  value->SetType(uint16_t(item.nValueType()));
  if (bHoldsContent(item.nKind())) return !IsFailure(value->nSetContent(bytes, length));
  // A fixed value may be shorter than the value's data, so the rest is zero: a 2-byte item fills
  // two bytes and leaves no stray ones behind.
  uint8_t raw[kTypedValueDataSize] = {};
  std::memcpy(raw, bytes, std::min<uint32_t>(length, sizeof raw));
  return !IsFailure(value->nSetRaw(raw));
}

// Two 8-bit text types pass even when they differ, and the value then keeps its own type. On other
// pairs the value is changed in place, which is why the writers pass a copy.
bool CRecordView::ConvertValue(const CItemDescription& item, CTypedValue& value) noexcept {
  const uint32_t target = item.nValueType();
  const uint32_t source = value.nLowType();
  if (source == target || (bIsAnsiText(source) && bIsAnsiText(target))) return true;
  return !IsFailure(nConvertValue(value, target));
}

bool CRecordView::WriteItemValue(const CItemDescription& item, const CTypedValue& value, uint32_t element) {
  // Memos must branch off before the next test, which refuses their kinds.
  if (bIsMemoKind(item.nKind())) return m_buffer && element == 0 && bWriteMemo(item, value);
  if (!m_buffer || bOutOfReach(item, element)) return false;
  // Null is handled before the conversion, since there is nothing to convert; -1 stands for no
  // memo slot.
  if (value.bIsNull()) return m_buffer->WriteTypedValue(item, value, element, -1);
  CTypedValue own(value);
  if (!ConvertValue(item, own)) return false;
  const uint32_t kind = item.nKind();
  if (bHoldsContent(kind)) return m_buffer->WriteTypedValue(item, own, element, -1);
  // Fixed values are no longer than a value's data; the converted kinds
  // are stored as they stand, without their converter.
  if (item.nElementSize() > kTypedValueDataSize) return false;
  // WriteTypedValue raises kErrConverter for the two converted kinds, so their bytes go in through
  // WriteRawValue instead.
  if (kind != kKindConverted23 && kind != kKindConverted24) return m_buffer->WriteTypedValue(item, own, element, -1);
  m_buffer->WriteRawValue(item, own.pData(), item.nElementSize(), element);
  return true;
}

// WriteItemValue has already checked that there is a buffer. The slot is the item's rank.
bool CRecordView::bWriteMemo(const CItemDescription& item, const CTypedValue& value) {
  const int32_t slot = int32_t(item.nRank());
  if (value.bIsNull()) {
    // Dropping the memo is itself a change to the slot, so it is marked like a new value.
    m_buffer->ReleaseMemo(slot, false);
    m_buffer->SetItemNull(item, false, slot);
    m_buffer->MarkMemoChanged(slot);
    return true;
  }
  // The value is converted to the memo's type; an object memo takes a text
  // or byte string's bytes as they stand.
  CTypedValue own(value);
  // An object memo refuses a value that is not a text or byte string, for instance a number; a
  // text memo accepts what ConvertValue can turn into its type.
  if (item.nKind() == kKindObjectMemo ? !bIsContentType(own.nLowType()) : !ConvertValue(item, own)) return false;
  const void* content = nullptr;
  uint32_t size = 0;
  if (IsFailure(own.nGetContentPtr(&content)) || IsFailure(own.nGetDataSize(&size))) return false;
  return bStoreMemoBytes(*m_buffer, item, slot, static_cast<const uint8_t*>(content), size);
}

// Going through a typed value lets the two items differ in type and size. The source's has-value
// mark is not consulted, so a caller to whom it matters must ask bHasValue.
bool CRecordView::CopyItemFrom(const CItemDescription& item, uint32_t element, const CRecordView& source,
                               const CItemDescription& sourceItem, uint32_t sourceElement) {
  CTypedValue value;
  return source.ReadItemValue(sourceItem, &value, sourceElement) && WriteItemValue(item, value, element);
}

void CRecordView::ResetItem(const CItemDescription& item) {
  // A memo item's slot is its rank among the memo items.
  if (m_buffer) m_buffer->SetItemNull(item, false, item.bIsMemo() ? item.nRank() : -1);
}

bool CRecordView::bHasValue(const CItemDescription& item) const noexcept {
  return !m_buffer || m_buffer->bHasValue(item);
}

void CRecordView::MarkHasValue(const CItemDescription& item, bool hasValue) {
  // Taking the mark away also empties the item, whereas giving it leaves the stored bytes to the
  // caller.
  if (!hasValue) return ResetItem(item);
  if (m_buffer) m_buffer->SetItemNull(item, true, -1);
}

void CRecordView::ResetItems(const std::u16string* name) {
  if (!m_description) return;
  // An item given by name is reset even if it is a composite key; only the reset of all items
  // passes those over.
  if (name && !name->empty() && *name != u"*") {
    const CItemDescription* item = m_description->pFindItem(*name);
    if (!item) throw _CXErrorModule7(kErrItemDisabled, name->c_str(), m_description->Name().c_str());
    ResetItem(*item);
    return;
  }
  ResetEveryItem(false);
}

// Without a description there is no list of items to walk, so nothing is reset.
void CRecordView::ResetEveryItem(bool compositeKeys) {
  if (!m_description) return;
  for (uint32_t i = 0; i < m_description->nGetItemCount(); ++i) {
    const CItemDescription& item = *m_description->pGetItem(i);
    if (compositeKeys || !item.bIsComposite()) ResetItem(item);
  }
}
