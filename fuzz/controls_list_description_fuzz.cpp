// Feeds arbitrary bytes to the reader of the list box's description part:
// nothing read may crash or leak, and a part that loads writes back into
// bytes that load again and write the same.
#include "controls/lists/listbox/ListBox.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "fuzz/FieldDescriptionRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] { return nStartControlsLibrary(reinterpret_cast<void*>(0x7704)) == 1; }();
  (void)started;
  const fielddescription::Reader<CListBox> block{&CListBox::bWriteListPart, &CListBox::ReadListPart};
  fielddescription::RoundTrip<CListBox>(CListBox::nCreate, block, data, size);
  return 0;
}
