// Feeds arbitrary bytes to the reader of the tab control's description (the
// common part, then the tab's own part with its pages and their fields):
// nothing read may crash or leak, and a description that loads writes back
// into bytes that load again and write the same.
#include "controls/lists/tabs/Tab.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "fuzz/FieldDescriptionRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] { return nStartControlsLibrary(reinterpret_cast<void*>(0x7791)) == 1; }();
  (void)started;
  fielddescription::RoundTrip<CTab>(CTab::CreateTab, data, size);
  return 0;
}
