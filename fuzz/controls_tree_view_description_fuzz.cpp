// Feeds arbitrary bytes to the reader of the tree view's own
// description block: nothing read may crash or leak, and a block that
// loads writes back into bytes that load again and write the same.
#include "controls/objectmodel/library/LibraryStart.h"
#include "controls/tables/treeview/TreeViewTable.h"
#include "fuzz/FieldDescriptionRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] { return nStartControlsLibrary(reinterpret_cast<void*>(0x7706)) == 1; }();
  (void)started;
  const fielddescription::Reader<CTreeViewTable> block{&CTreeViewTable::bWriteViewPart, &CTreeViewTable::ReadViewPart};
  fielddescription::RoundTrip<CTreeViewTable>(CTreeViewTable::nCreate, block, data, size);
  return 0;
}
