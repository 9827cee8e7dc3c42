// The change streams of a kept result on any bytes. A memory file holding
// a few records and two memory indexes takes the rest of the input as a
// stream of changes, the first byte choosing the kind of each: counts,
// removals or insertions of index entries. Then every index is walked,
// the records read in record order, duplicates removed and the file
// purged, so that entries the streams left naming no record are met.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/foundation/EngineError.h"
#include "database/localfile/LocalFile.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/memoryfile/MemoryFile.h"
#include "database/records/RecordBuffer.h"

namespace {

CFileDescription* pDescription() {
  auto* description = new CFileDescription();
  description->SetName(u"Kept");
  for (const char16_t* name : {u"Code", u"Count"}) {
    auto* item = new CItemDescription(name, 5, 4, 1, kKeyWithDuplicates);
    description->AddItem(item);
    item->Release();
  }
  description->FinishLayout();
  return description;
}

void Walk(CMemoryFile& file) {
  for (uint32_t key = 0; key < 2; ++key) {
    SKeyBrowse browse;
    try {
      for (file.ReadInOrder(key, browse, kStepFirst);;) file.ReadInOrder(key, browse, kStepNext);
    } catch (const CXException_EOF&) {
    }
  }
  try {
    for (int64_t n = file.ReadInOrder(int64_t(0), kStepFirst);; n = file.ReadInOrder(n, kStepNext))
      file.ReadRecord(n, nullptr)->Release();
  } catch (const CXException_EOF&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  CFileDescription* description = pDescription();
  auto* file = static_cast<CMemoryFile*>(pCreateMemoryFile(u"Kept", kPhysicalServerCache, 1, nullptr));
  file->AddRef();
  file->Initialize(description);
  try {
    for (int32_t n = 0; n < 4; ++n) {
      CRecordBuffer* record = CRecordBuffer::pCreate(*description);
      const int32_t values[2] = {n % 3, 7 - n};
      for (uint32_t i = 0; i < 2; ++i)
        record->WriteRawValue(*description->pGetItem(i), reinterpret_cast<const uint8_t*>(&values[i]), 4, 0);
      file->AddRecord(*record, 0);
      record->Release();
    }
    for (uint32_t i = 0; i < 2; ++i) file->pCreateMemoryIndex(*description->pGetItem(i), kMemoryIndexOption);
    CBinaryStream stream;
    stream.WriteBytes(data + 1, uint32_t(size - 1));
    stream.nRewind();
    for (int round = 0; round < 16 && stream.nRemaining() > 0; ++round) {
      const uint8_t kind = stream.ReadByte();
      const bool read = kind % 3 == 0   ? file->ReadCounts(stream)
                        : kind % 3 == 1 ? file->RemoveKeyEntries(stream)
                                        : file->InsertKeyEntries(stream);
      if (!read) break;
    }
    Walk(*file);
    file->nGetRecordCount(data[0]);
    file->RemoveDuplicates(*description->pGetItem(0), (data[0] & 1) != 0);
    Walk(*file);
  } catch (const _CXErrorModule7&) {
  } catch (const CXException_EOF&) {
  }
  file->Release();
  description->Release();
  return 0;
}
