// The reader of a filter's condition text on any text: the input's first
// bytes fill a record of a file with a number, a text and a real item, the
// rest (two bytes a character) is the condition; a condition that reads is
// tested on the record.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "common/errors/CXError.h"
#include "database/datasource/FilterCondition.h"
#include "database/descriptions/Analysis.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/foundation/EngineError.h"
#include "database/records/RecordBuffer.h"
#include "fuzz/support/FuzzOrdersTable.h"

namespace {

constexpr size_t kRecordBytes = 24;

CFileDescription* pDescription() {
  CAnalysis* analysis = pFuzzOrdersAnalysis({{u"Code", 5, 4, 0}, {u"Name", 2, 10, 0}, {u"Price", 7, 8, 0}});
  if (!analysis) return nullptr;
  CFileDescription* description = analysis->pFindFile(u"Orders");
  analysis->Release();
  return description;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CFileDescription* description = pDescription();
  if (!description || size < kRecordBytes) return 0;
  std::u16string text((size - kRecordBytes) / 2, u'\0');
  std::memcpy(text.data(), data + kRecordBytes, text.size() * 2);
  try {
    const SFilterCondition condition = ReadFilterCondition(text, *description);
    if (!condition.test) return 0;
    CRecordBuffer* record = CRecordBuffer::pCreate(*description);
    const uint32_t sizes[] = {4, 10, 8};
    size_t at = 0;
    for (uint32_t n = 0; n < 3; ++n) {
      record->WriteRawValue(*description->pGetItem(n), data + at, sizes[n], 0);
      at += sizes[n];
    }
    try {
      (void)condition.test(*record);
    } catch (...) {
      record->Release();
      throw;
    }
    record->Release();
  } catch (const _CXErrorModule7&) {
  }
  return 0;
}
