// The sort text of a view or result on any text: its entries read (a
// refusal is an engine error, never a crash), then a memory file of a few
// records sorted by the item of each entry the file has, distinct or not,
// and cut to a range the input's first bytes give.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "database/datasource/QueryDataSource.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/foundation/EngineError.h"
#include "database/memoryfile/MemoryFile.h"
#include "database/records/RecordBuffer.h"

namespace {

CFileDescription* pDescription() {
  auto* description = new CFileDescription();
  description->SetName(u"Sorted");
  for (const char16_t* name : {u"Code", u"Name"}) {
    auto* item = new CItemDescription(name, name[0] == u'C' ? 5 : 2, 4, 1, kKeyWithDuplicates);
    description->AddItem(item);
    item->Release();
  }
  description->FinishLayout();
  return description;
}

void SortFile(const std::vector<SSortEntry>& entries, const uint8_t* data, size_t size) {
  CFileDescription* description = pDescription();
  auto* file = static_cast<CMemoryFile*>(pCreateMemoryFile(u"Sorted", kPhysicalMemory, 1, nullptr));
  file->AddRef();
  file->Initialize(description);
  for (size_t n = 0; n < 12; ++n) {
    CRecordBuffer* row = CRecordBuffer::pCreate(*description);
    const int32_t code = int32_t(size > n ? data[n] : n) % 5;
    row->WriteRawValue(*description->pGetItem(0), reinterpret_cast<const uint8_t*>(&code), 4, 0);
    const char name[4] = {char('a' + code), 0, 0, 0};
    row->WriteRawValue(*description->pGetItem(1), reinterpret_cast<const uint8_t*>(name), 4, 0);
    file->AddRecord(*row, 0);
    row->Release();
  }
  for (const SSortEntry& entry : entries) {
    const CItemDescription* item = description->pFindItem(entry.item);
    if (item) file->SortRecords(*item, entry.direction == kBrowseDescending, size % 2 == 1);
  }
  file->KeepRecords(size > 0 ? int64_t(data[0]) - 3 : 1, size > 1 ? int64_t(data[1]) - 3 : 4);
  file->Release();
  description->Release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string text;
  for (size_t n = 0; n + 1 < size; n += 2) text.push_back(char16_t(data[n] | (data[n + 1] << 8)));
  try {
    SortFile(CQueryDataSource::ReadSortText(text), data, size);
  } catch (const _CXErrorModule7&) {
  }
  return 0;
}
