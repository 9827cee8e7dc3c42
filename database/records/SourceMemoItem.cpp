#include "database/records/SourceMemoItem.h"

#include <cstring>

#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "database/descriptions/ItemDescription.h"
#include "database/descriptions/ItemTypes.h"
#include "database/records/RecordBuffer.h"
#include "database/records/RecordMemo.h"

void CSourceMemoItem::GetMemoBytes(CRecordBuffer& record, const uint8_t** data, uint32_t* length) const noexcept {
  *data = nullptr;
  *length = 0;
  const CItemDescription* description = pGetDescription();
  if (!description) return;
  if (const IRecordMemo* memo = record.pGetMemo(m_memoSlot, description->nKind(), false)) *data = memo->pGetData(length);
}

bool CSourceMemoItem::ReadValue(CTypedValue& value, CRecordBuffer& record) const noexcept {
  const CItemDescription* description = pGetDescription();
  if (!description) return false;
  const uint8_t* data = nullptr;
  uint32_t length = 0;
  GetMemoBytes(record, &data, &length);
  uint16_t type = kTypeAnsiString;
  if (description->nKind() == kKindObjectMemo) type = kTypeMemoryRef;
  if (description->nKind() == kKindTextMemo) {
    type = kTypeString;
    length &= ~1u;
  }
  value.SetType(type);
  if (value.nSetContent(data, length) != kResultOk) return false;
  if (!record.bHasValue(*description)) value.SetMarkerBits(kTypeNullBit);
  return true;
}

bool CSourceMemoItem::WriteRaw(CRecordBuffer& record, const uint8_t* bytes, uint32_t length) {
  const CItemDescription* description = pGetDescription();
  if (!description) return false;
  if (bytes && length) {
    IRecordMemo* memo = record.pGetMemo(m_memoSlot, description->nKind(), true);
    if (!memo) return false;
    memo->SetData(bytes, length);
  } else {
    record.ReleaseMemo(m_memoSlot, false);
  }
  record.SetItemNull(*description, true, m_memoSlot);
  record.MarkMemoChanged(m_memoSlot);
  record.MarkAllConvertedStale();
  return true;
}

void CSourceMemoItem::SetFromRecord(CRecordBuffer& record, const CRecordBuffer& other) {
  const CItemDescription* description = pGetDescription();
  if (!description) return;
  record.ReleaseMemo(m_memoSlot, false);
  record.MarkMemoChanged(m_memoSlot);
  record.ClearMemoAddress(*description);
  record.SetItemNull(*description, other.bHasValue(*description), m_memoSlot);
}

bool CSourceMemoItem::bEqualsRaw(CRecordBuffer& record, const uint8_t* bytes, uint32_t length) const noexcept {
  const uint8_t* data = nullptr;
  uint32_t held = 0;
  GetMemoBytes(record, &data, &held);
  return held >= length && (length == 0 || std::memcmp(data, bytes, length) == 0);
}
