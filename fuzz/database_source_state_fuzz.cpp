// The state of a data file's source read from a stream: the input is
// taken as the state a peer computed, read into a source standing on a
// record of a table with a text memo, with its key item named last (so
// that the item reads its own state and search state), then the source's
// record is read item by item, walked from, and its state written again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "common/binarystream/BinaryStream.h"
#include "common/files/PathHelpers.h"
#include "common/values/CTypedValue.h"
#include "database/datasource/FileDataSource.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/records/RecordBuffer.h"
#include "database/records/RecordView.h"
#include "fuzz/support/FuzzDeviceRoot.h"
#include "fuzz/support/FuzzOrdersTable.h"

namespace {

void Exercise(CFileDataSource& source, const uint8_t* data, size_t size) {
  const CFileDescription& description = *source.pGetDescription();
  for (int32_t code = 0; code < 5; ++code) {
    source.pGetCurrentRecordBuffer()->WriteRawValue(*description.pGetItem(0), reinterpret_cast<const uint8_t*>(&code),
                                                    4, 0);
    source.bAddRecord(0);
  }
  source.bReadRecord(2, 0, 0, true);
  source.pGetItemByNameOrNumber(u"Code");
  CBinaryStream in;
  in.WriteBytes(data, uint32_t(size));
  in.nRewind();
  source.ReadState(in);
  CRecordView view;
  view.Bind(description, *source.pGetCurrentRecordBuffer());
  for (uint32_t i = 0; i < description.nGetItemCount(); ++i) {
    CTypedValue value;
    view.ReadItemValue(*description.pGetItem(i), &value, 0);
  }
  source.bReadByKey(u"Code", kWalkNext, 1, kReadRecordItself);
  CBinaryStream out;
  source.WriteState(out, 0x8F);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    std::filesystem::create_directories(FuzzDeviceRoot() + "/App");
    SetProgramFolder(u"\\App");
    return true;
  }();
  (void)ready;
  std::filesystem::remove(FuzzDeviceRoot() + "/App/orders.fic");
  CAnalysis* analysis =
      pFuzzOrdersAnalysis({{u"Code", 5, 4, kKeyWithDuplicates}, {u"Name", 2, 10, 0}, {u"Note", 40, 8, 0}});
  if (!analysis) std::abort();  // the sound analysis is the fixture's
  WithFuzzOrders(analysis, [&](CFileDataSource& source) { Exercise(source, data, size); });
  return 0;
}
