// The items of a data source over any record image: the bytes give the
// has-value bits and fill the image of a file with an item of each stored
// form (texts, numbers, binaries, memos); every item is read as a value,
// handed to a language value, read in its key form, turned into key bytes
// and written back. Memos come from the record's slots, filled from the
// bytes as well.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>

#include "common/values/CTypedValue.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/foundation/EngineError.h"
#include "database/records/ItemValueTransfer.h"
#include "database/records/RecordBuffer.h"
#include "database/records/RecordMemo.h"
#include "database/records/SourceMemoItem.h"
#include "database/records/TextMemo.h"

namespace {

class CMemos final : public IRecordFile {
 public:
  IRecordMemo* pCreateMemo(uint32_t) noexcept override { return new (std::nothrow) CTextMemo(nullptr); }
  IRecordMemo* pReadMemo(CBinaryStream&) noexcept override { return nullptr; }
};

class CSource final : public IItemSource {
 public:
  CSource(const CFileDescription& description, CRecordBuffer& record) : m_description(description), m_record(record) {}
  uint32_t nGetPhysicalKind() const noexcept override { return 1; }
  const std::u16string& FileName() const noexcept override { return m_description.Name(); }
  IPositionSource* pCloneSource(CCloneMap&) override { return this; }
  const CFileDescription* pGetFileDescription() const noexcept override { return &m_description; }
  CRecordBuffer* pGetCurrentRecord() const noexcept override { return &m_record; }
  IRecordMemo* pLoadMemo(CRecordBuffer& record, const CItemDescription& item) override {
    return record.pGetMemo(item.nRank(), item.nKind(), false);
  }

 private:
  const CFileDescription& m_description;
  CRecordBuffer& m_record;
};

const CFileDescription& Description() {
  static CFileDescription* description = [] {
    auto* file = new CFileDescription();
    file->SetName(u"Fuzz");
    const struct {
      const char16_t* name;
      uint32_t type, size, dimension;
    } items[] = {{u"Text", 2, 10, 1},  {u"Number", 5, 4, 2}, {u"Real", 7, 8, 1},   {u"Wide", 39, 5, 1},
                 {u"Bytes", 28, 10, 1}, {u"Date", 14, 8, 1},  {u"Money", 17, 10, 1}, {u"Big", 25, 8, 1},
                 {u"Letter", 12, 1, 1}, {u"Flag", 37, 1, 1},  {u"Decimal", 41, 16, 1}, {u"Memo", 40, 0, 1},
                 {u"Blob", 15, 0, 1},   {u"Picture", 18, 0, 1}};
    for (const auto& i : items) {
      auto* item = new CItemDescription(i.name, i.type, i.size, i.dimension);
      file->AddItem(item);
      item->Release();
    }
    file->FinishLayout();
    return file;
  }();
  return *description;
}

void Exercise(CSourceItem& item) {
  const int32_t dimension = int32_t(item.nGetDimension());
  for (int32_t element : {-1, 1, dimension, dimension + 1}) {
    CTypedValue value;
    item.bGetValue(value, element, nullptr);
    CTypedValue handed;
    CLanguageValue into(handed);
    item.bGetValueTo(into, element, nullptr);
    uint8_t key[64];
    item.bGetValueText(key, sizeof key, element, nullptr);
    try {
      item.BuildKeyValue(value, 0);
      item.BuildKeyValue(value, kKeySuccessor);
      item.BuildKeyValue(value, kKeyRawBytes);
    } catch (const _CXErrorModule7&) {
    }
    CLanguageValue from(value);
    item.bSetValueFrom(&from, element, nullptr);
    item.bSetValue(handed, element, nullptr);
  }
}

// What the memo tells of itself, and its details changed.
void ExerciseMemo(CSourceMemoItem& memo, CRecordBuffer& record) {
  memo.bIsMemoPresent(record);
  memo.nGetMemoLength(record);
  memo.nGetMemoType(record);
  memo.nGetMemoAttribute(record);
  memo.nGetMemoInfo(record);
  memo.nGetMemoFlags(record);
  const std::u16string text = memo.pszGetMemoText(record);
  memo.SetMemoDetails(record, text + memo.pGetMemoFileName(record));
  memo.SetMemoName(record, text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const CFileDescription& description = Description();
  static CMemos memos;
  // One byte per item first (bit 0: it has a value, bit 1: its memo is
  // given), then the data bytes, then the memos' bytes.
  const size_t items = description.nGetItemCount();
  const size_t control = size < items ? size : items;
  CRecordBuffer* record = CRecordBuffer::pCreate(description, &memos);
  const size_t image = record->nGetDataSize();
  const size_t filled = size - control < image ? size - control : image;
  std::memcpy(record->pGetDataAt(0), data + control, filled);
  size_t at = control + filled;
  CSource source(description, *record);
  for (uint32_t i = 0; i < items; ++i) {
    CItemDescription& described = *description.pGetItem(i);
    const uint8_t byte = i < control ? data[i] : 0;
    record->SetItemNull(described, (byte & 1) != 0, described.nRank());
    CSourceItem* item = nullptr;
    if (described.bIsMemo()) {
      auto* memo = new CSourceMemoItem(source, described);
      memo->SetMemoSlot(described.nRank());
      const size_t length = (size - at) / 2;
      if (byte & 2) memo->WriteRaw(*record, data + at, uint32_t(length));
      at += length;
      ExerciseMemo(*memo, *record);
      item = memo;
    } else {
      item = new CSourceItem(source, described);
    }
    item->AddUse();
    Exercise(*item);
    item->Release();
  }
  record->Release();
  return 0;
}
