// The data source of a data file over damaged files: a sound table of 300
// records with two keys (its data file and index file) gets the input's
// changes (a 16-bit offset, whose lowest bit picks the file, and a byte,
// three bytes each), then is opened by its logical name and walked both
// ways on both keys, within bounds, by several ranges (and back to a place
// saved among them), by a condition,
// searched (and walked along a search), counted, its items read into
// values and written to.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/files/PathHelpers.h"
#include "database/datasource/FileDataSource.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/records/RecordBuffer.h"
#include "database/records/RecordView.h"
#include "common/values/CTypedValue.h"
#include "fuzz/support/FuzzDeviceRoot.h"
#include "fuzz/support/FuzzOrdersTable.h"

namespace {

CAnalysis* pAnalysis() {
  return pFuzzOrdersAnalysis({{u"Code", 5, 4, kKeyWithDuplicates}, {u"Name", 2, 10, kKeyWithDuplicates}});
}

// Runs the work on the table of a new context.
template <typename Work>
void WithSource(Work work) {
  WithFuzzOrders(pAnalysis(), work);
}

void Fill(CFileDataSource& source) {
  const CFileDescription& description = *source.pGetDescription();
  CRecordBuffer& record = *source.pGetCurrentRecordBuffer();
  for (int32_t n = 0; n < 300; ++n) {
    const int32_t code = (n * 37) % 101;
    char name[10] = {char('a' + n % 3), char('a' + n % 5), char('a' + n % 2)};
    record.WriteRawValue(*description.pGetItem(0), reinterpret_cast<const uint8_t*>(&code), 4, 0);
    record.WriteRawValue(*description.pGetItem(1), reinterpret_cast<const uint8_t*>(name), 10, 0);
    source.bAddRecord(0);
  }
}

struct SSoundFiles {
  std::vector<uint8_t> data, index;
};
const SSoundFiles& SoundFiles() {
  static const SSoundFiles files = [] {
    std::filesystem::create_directories(FuzzDeviceRoot() + "/App");
    SetProgramFolder(u"\\App");
    WithSource(Fill);
    return SSoundFiles{ReadFuzzFile("App/orders.fic"), ReadFuzzFile("App/orders.ndx")};
  }();
  return files;
}

void Walk(CFileDataSource& source, const char16_t* key, bool backward) {
  int steps = 0;
  for (bool more = source.bReadByKey(key, backward ? kWalkLast : kWalkFirst, 1, kReadRecordItself);
       more && steps < 2000; ++steps) {
    more = source.bReadByKey(key, backward ? kWalkPrevious : kWalkNext, 1, kReadRecordItself);
  }
}

void WalkInRecordOrder(CFileDataSource& source, bool backward) {
  int steps = 0;
  for (bool more = source.bReadInRecordOrder(backward ? kWalkLast : kWalkFirst, 1, kReadRecordItself);
       more && steps < 2000; ++steps) {
    more = source.bReadInRecordOrder(backward ? kWalkPrevious : kWalkNext, 1, kReadRecordItself);
  }
}

// Every item of the record read into a value, as the language reads them.
void ReadItems(CFileDataSource& source) {
  const CFileDescription& description = *source.pGetDescription();
  CRecordView view;
  view.Bind(description, *source.pGetCurrentRecordBuffer());
  for (uint32_t i = 0; i < description.nGetItemCount(); ++i) {
    CTypedValue value;
    view.ReadItemValue(*description.pGetItem(i), &value, 0);
  }
}

void Exercise(CFileDataSource& source) {
  for (const char16_t* key : {u"Code", u"Name"}) {
    Walk(source, key, false);
    Walk(source, key, true);
  }
  WalkInRecordOrder(source, false);
  WalkInRecordOrder(source, true);
  source.bReadRecord(3, 0, nLockModeOf(0x10), true);
  ReadItems(source);
  const int32_t lower = 20, upper = 60;
  source.nFilterBetween(u"Code", reinterpret_cast<const uint8_t*>(&lower), 4, reinterpret_cast<const uint8_t*>(&upper),
                        4, nullptr);
  Walk(source, u"Code", false);
  Walk(source, u"Name", true);
  source.nFilterRanges(u"Code", {{{5, 0, 0, 0}, {9, 0, 0, 0}}, {{7, 0, 0, 0}, {30, 0, 0, 0}}});
  Walk(source, u"Code", false);
  Walk(source, u"Code", true);
  // The ranges kept on another key's walk, and a place inside them left
  // and gone back to with its filter.
  source.bReadByKey(u"Code", kWalkFirst, 3, kReadRecordItself);
  const std::unique_ptr<CFilePosition> place = source.pSaveCurrentPosition();
  Walk(source, u"Name", false);
  source.RemoveFilter(true);
  source.GoToPosition(place.get(), 0);
  Walk(source, nullptr, false);
  // A condition alone, switched off and on, walked on its key and in
  // record order.
  source.nSetFilterByCondition(u"Code >= 10 AND (Name <> 'abc' OR Code = 3)");
  Walk(source, nullptr, false);
  WalkInRecordOrder(source, true);
  source.bDisableFilterOn(nullptr);
  source.bEnableFilterOn(nullptr);
  Walk(source, nullptr, true);
  source.RemoveFilter(true);
  source.bSearchRange(u"Code", reinterpret_cast<const uint8_t*>(&upper), 4, kSearchForward | kReadRecordItself, false);
  source.bSearchRange(u"Name", reinterpret_cast<const uint8_t*>("b"), -1, 0, true);
  // A search with its flag on, walked on while its entries match.
  source.bSetSearchActive(kWalkFirst, true);
  source.bSearchRange(u"Name", reinterpret_cast<const uint8_t*>("ab"), -1, kSearchForward, true);
  for (int steps = 0; source.bIsFound() && steps < 2000; ++steps)
    source.bReadByKey(u"Name", kWalkNext, 1, kReadRecordItself);
  source.CancelSearch(u"Name");
  source.wGetRecordCount();
  source.wGetKeyEntryCountInRange(u"Code", reinterpret_cast<const uint8_t*>(&lower), 4, nullptr, 0);
  source.bReadByKey(u"Code", kWalkFirst, 7, kReadRecordItself);
  source.bModifyRecord(0, 0);
  source.bDeleteAt(0);
  source.bAddRecord(0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SSoundFiles files = SoundFiles();
  for (size_t i = 0; i + 3 <= size; i += 3) {
    const size_t at = size_t(data[i] | data[i + 1] << 8);
    std::vector<uint8_t>& bytes = at & 1 ? files.index : files.data;
    if (at / 2 < bytes.size()) bytes[at / 2] = data[i + 2];
  }
  WriteFuzzFile("App/orders.fic", files.data);
  WriteFuzzFile("App/orders.ndx", files.index);
  WithSource(Exercise);
  return 0;
}
