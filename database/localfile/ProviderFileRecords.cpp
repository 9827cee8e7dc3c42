// The records of a provider file: the provider's record image brought into
// a record buffer and filled from one, and the record writes, which the
// provider stores itself.
#include <algorithm>
#include <cstring>
#include <utility>

#include "common/values/CTypedValue.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/descriptions/ItemTypes.h"
#include "database/localfile/BinaryMemo.h"
#include "database/localfile/BufferHolder.h"
#include "database/localfile/ConcurrentChange.h"
#include "database/localfile/DataFile.h"
#include "database/localfile/LocalFile.h"
#include "database/localfile/ProviderCaller.h"
#include "database/localfile/ProviderFile.h"
#include "database/localfile/ProviderOptions.h"
#include "database/records/RecordBuffer.h"
#include "database/records/RecordMemo.h"
#include "database/records/SourceMemoItem.h"

namespace {

// Edit modes told before a record is stored.
enum : uint32_t { kEditWrite = 1, kEditAdd = 2, kEditModify = 3 };
// Provider record states.
constexpr uint32_t kProviderDeleted = 0x80;
constexpr uint32_t kProviderCrossed = 0x40;
// The provider's error kind of a record that no longer exists.
constexpr uint32_t kErrorKindDeleted = 9;

class CRecordImageUse {
 public:
  explicit CRecordImageUse(IProviderRecord* record) : m_record(record) {}
  ~CRecordImageUse() { ReleaseProviderRecord(m_record); }
  CRecordImageUse(const CRecordImageUse&) = delete;
  CRecordImageUse& operator=(const CRecordImageUse&) = delete;

 private:
  IProviderRecord* m_record;
};

// A record made for the caller, given back when the reading fails.
struct CMadeRecord {
  explicit CMadeRecord(CRecordBuffer* made) : record(made) {}
  ~CMadeRecord() {
    if (record) record->Release();
  }
  CMadeRecord(const CMadeRecord&) = delete;
  CMadeRecord& operator=(const CMadeRecord&) = delete;
  CRecordBuffer* pRelease() noexcept { return std::exchange(record, nullptr); }
  CRecordBuffer* record;
};

// The data part of the image: its length without the bitmap, none for an
// image whose lengths do not hold together.
uint32_t nImageDataLength(const IProviderRecord& record) noexcept {
  if (!record.data || record.totalLength < record.bitmapLength) return 0;
  return record.totalLength - record.bitmapLength;
}

}  // namespace

CRecordBuffer* CProviderFile::Fetch(CRecordBuffer* buffer) {
  const int64_t number = m_table->llGetRecordNumber(&m_call);
  CMadeRecord made(buffer ? nullptr : CRecordBuffer::pCreate(*m_description, this));
  CRecordBuffer& target = buffer ? *buffer : *made.record;
  if (nProviderType() == kProviderXBase && number == -1) {
    target.SetRecordNumber(-1);
    return buffer ? buffer : made.pRelease();
  }
  uint32_t state = 0;
  Check(m_table->bGetRecordState(&m_call, number, &state));
  IProviderRecord* image = nullptr;
  Check(m_table->bGetRecord(&m_call, &image));
  CRecordImageUse use(image);
  if (!image) ThrowConnectionError(m_table->pGetLastError(&m_call), *m_connection);
  // A file that keeps no null marks has a value in every item, whatever
  // the provider's bitmap says.
  const uint32_t bitmapLength = target.nGetNullBitmapSize();
  if (m_description->bManagesNulls() && image->bitmap && image->bitmapLength >= bitmapLength)
    std::memcpy(target.pGetNullBitmap(), image->bitmap, bitmapLength);
  else
    std::memset(target.pGetNullBitmap(), 0xFF, bitmapLength);
  std::memset(target.pGetDataAt(0), 0, target.nGetDataSize());
  if (const uint32_t length = std::min(nImageDataLength(*image), target.nGetDataSize()))
    std::memcpy(target.pGetDataAt(0), image->data, length);
  target.ClearFlags80And40();
  if (state & kProviderDeleted)
    target.SetFlag80();
  else if (state & kProviderCrossed)
    target.SetFlag40();
  // The memos of the record are read again when asked.
  target.ForgetMemos();
  target.SetRecordNumber(number);
  return buffer ? buffer : made.pRelease();
}

void CProviderFile::Store(CRecordBuffer& buffer) {
  IProviderRecord* image = nullptr;
  Check(m_table->bGetRecord(&m_call, &image));
  CRecordImageUse use(image);
  if (!image) ThrowConnectionError(m_table->pGetLastError(&m_call), *m_connection);
  if (const uint32_t length = std::min(nImageDataLength(*image), buffer.nGetDataSize()))
    std::memcpy(image->data, buffer.pGetDataAt(0), length);
  if (image->bitmap && !m_description->bManagesNulls()) {
    std::memset(image->bitmap, 0xFF, image->bitmapLength);
  } else if (image->bitmap) {
    std::memcpy(image->bitmap, buffer.pGetNullBitmap(), std::min(image->bitmapLength, buffer.nGetNullBitmapSize()));
  }
  StoreMemos(buffer);
}

void CProviderFile::StoreMemos(CRecordBuffer& buffer) {
  for (uint32_t index = 0; index < m_description->nGetItemCount(); ++index) {
    const CItemDescription& item = *m_description->pGetItem(index);
    const int32_t slot = m_description->nGetKeyRank(index);
    if (!item.bIsMemo() || !buffer.bIsMemoSlotMarked(slot)) continue;
    const IRecordMemo* memo = buffer.pGetMemo(slot, item.nKind(), false);
    // A memo that stays in its device file is read by the provider itself.
    const auto* linked = dynamic_cast<const CBinaryMemo*>(memo);
    if (linked && linked->bIsLinked()) {
      Check(m_table->bWriteMemoFromFile(&m_call, index, linked->Name().c_str()));
      continue;
    }
    const uint8_t* bytes = nullptr;
    uint32_t length = 0;
    if (memo) bytes = memo->pGetData(&length);
    // An object memo goes as its bytes, an empty one as null; a text memo
    // as its text.
    CTypedValue value;
    if (item.nKind() != kKindObjectMemo) {
      bSetMemoValue(value, item.nKind(), bytes, length);
    } else if (bytes && length) {
      value.SetType(kTypeBuffer);
      value.nSetContent(bytes, length);
    } else {
      value.SetType(kTypeBuffer);
      value.SetMarkerBits(kTypeNullBit);
    }
    Check(m_table->bWriteMemo(&m_call, index, value));
  }
}

namespace {

// Whether the image's null bitmap gives the item a value (a bit outside
// the bitmap gives none).
bool bImageHasValue(const IProviderRecord* image, const CItemDescription& item) noexcept {
  const uint32_t bit = uint32_t(std::max(item.nBitIndex(), 0));
  if (!image || !image->bitmap || bit / 8 >= image->bitmapLength) return false;
  return (image->bitmap[bit / 8] & (0x80u >> (bit % 8))) != 0;
}

}  // namespace

IRecordMemo* CProviderFile::pCreateMemo(uint32_t itemKind) noexcept { return pNewRecordMemo(itemKind, nullptr); }

IRecordMemo* CProviderFile::pReadMemo(CBinaryStream& stream) noexcept { return pReadStreamMemo(stream, nullptr); }

IRecordMemo* CProviderFile::pLoadMemo(CRecordBuffer& record, const CItemDescription& item) {
  return Run([&]() -> IRecordMemo* {
    const int32_t index = m_description->nIndexOf(&item);
    const int32_t slot = index < 0 ? -1 : m_description->nGetKeyRank(uint32_t(index));
    if (!item.bIsMemo() || slot < 0) return nullptr;
    IProviderRecord* image = nullptr;
    Check(m_table->bGetRecord(&m_call, &image));
    CRecordImageUse use(image);
    IRecordMemo* memo = record.pGetMemo(slot, item.nKind(), true);
    if (!memo) return nullptr;
    // An item without a value has an empty memo; its null mark came with
    // the record.
    CTypedValue value;
    const void* bytes = nullptr;
    uint32_t length = 0;
    if (bImageHasValue(image, item)) {
      Check(m_table->bReadMemo(&m_call, uint32_t(index), &value));
      if (value.bIsNull() || IsFailure(value.nGetContentPtr(&bytes)) || IsFailure(value.nGetContentSize(&length)))
        length = 0;
    }
    memo->SetData(length ? static_cast<const uint8_t*>(bytes) : nullptr, length);
    record.MarkMemoLoaded(slot);
    return memo;
  });
}

void CProviderFile::BeginEdit(uint32_t mode) { Check(m_table->bBeginEdit(&m_call, mode)); }

CRecordBuffer* CProviderFile::ReadRecord(int64_t recordNumber, CRecordBuffer* buffer) {
  return Run([&] {
    Check(m_table->bRead(&m_call, recordNumber, 1, 0));
    // Number 0 is the provider's current record, always there.
    if (recordNumber != 0) llPositioned(u"");
    return Fetch(buffer);
  });
}

void CProviderFile::GetItemValueOfRecord(const CItemDescription& item, int64_t recordNumber, CRecordBuffer* current,
                                         CTypedValue& out) {
  if (!current || recordNumber == 0 || recordNumber == current->llGetRecordNumber()) {
    if (current) SetStoredItemValue(*current, item, out);
    else out.SetType(kTypeBuffer);
    return;
  }
  // Reading the record moves the provider's cursor: the former current
  // record is read again after.
  const int64_t former = current->llGetRecordNumber();
  BufferHolder record(ReadRecord(recordNumber, nullptr));
  SetStoredItemValue(*record, item, out);
  if (former > 0) ReadRecord(former, nullptr)->Release();
}

void CProviderFile::AddRecord(CRecordBuffer& buffer, uint32_t options) {
  Run([&] {
    const SProviderOptions mapped = MapProviderOptions(options);
    BeginEdit(kEditAdd);
    Store(buffer);
    Check(m_table->bAdd(&m_call, mapped.bits, mapped.lockCode));
    Fetch(&buffer);
  });
}

void CProviderFile::WriteRecord(CRecordBuffer& buffer, int64_t recordNumber, uint32_t options) {
  Run([&] {
    const SProviderOptions mapped = MapProviderOptions(options);
    // Writing over the record read before is its modification.
    const bool modify = recordNumber == buffer.llGetRecordNumber();
    BeginEdit(modify ? kEditModify : kEditWrite);
    Store(buffer);
    if (modify) {
      if (!m_table->bModify(&m_call, recordNumber, mapped.bits, mapped.lockCode)) {
        // Another writer deleted the record since it was read.
        const SProviderError* error = m_table->pGetLastError(&m_call);
        if (error && error->failed && error->kind == kErrorKindDeleted)
          RaiseConcurrentChange(*this, std::u16string(), ProviderCaller().name);
        Check(false);
      }
      Fetch(&buffer);
    } else {
      Check(m_table->bWrite(&m_call, recordNumber, mapped.bits, mapped.lockCode));
    }
  });
}

void CProviderFile::DeleteRecord(CRecordBuffer& buffer, uint32_t) {
  Run([&] { Check(m_table->bDelete(&m_call, buffer.llGetRecordNumber(), 0)); });
}

void CProviderFile::CrossRecord(CRecordBuffer& buffer, uint32_t options) {
  Run([&] { Check(m_table->bCrossOut(&m_call, buffer.llGetRecordNumber(), MapProviderOptions(options).lockCode)); });
}

void CProviderFile::RestoreRecord(CRecordBuffer&) { RaiseUnsupported(); }

void CProviderFile::FreeCrossedRecords() {
  Run([&] { Check(m_table->bFreeRecords(&m_call)); });
}

uint32_t CProviderFile::GetRecordState(int64_t recordNumber) {
  return Run([&] {
    uint32_t state = 0;
    Check(m_table->bGetRecordState(&m_call, recordNumber, &state));
    if (state & kProviderDeleted) return uint32_t(kStateDeleted);
    return uint32_t(state & kProviderCrossed ? kStateCrossedOut : kStateActive);
  });
}

void ReleaseProviderRecord(IProviderRecord* record) noexcept {
  if (!record) return;
  if (record->refCount > 0) --record->refCount;
  if (record->refCount == 0 && record->keep == 0) record->Destroy(1);
}
