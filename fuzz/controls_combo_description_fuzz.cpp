// Feeds arbitrary bytes to the reader of the combo box's description (the
// common part, then the combo's own part with its list and edit parts):
// nothing read may crash or leak, and a description that loads writes back
// into bytes that load again and write the same.
#include "controls/lists/combo/ComboBox.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "fuzz/FieldDescriptionRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] { return nStartControlsLibrary(reinterpret_cast<void*>(0x7705)) == 1; }();
  (void)started;
  fielddescription::RoundTrip<CComboBox>(CComboBox::CreateComboBox, data, size);
  return 0;
}
