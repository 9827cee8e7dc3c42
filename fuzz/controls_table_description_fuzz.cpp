// Feeds arbitrary bytes to the reader of the table's description block,
// its columns and their cells included:
// nothing read may crash or leak, and a block that loads writes back into
// bytes that load again and write the same.
#include "controls/objectmodel/library/LibraryStart.h"
#include "controls/tables/table/Table.h"
#include "fuzz/FieldDescriptionRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] { return nStartControlsLibrary(reinterpret_cast<void*>(0x7705)) == 1; }();
  (void)started;
  const fielddescription::Reader<CTable> block{&CTable::bWriteTablePart, &CTable::ReadTablePart};
  fielddescription::RoundTrip<CTable>(CTable::nCreate, block, data, size);
  return 0;
}
