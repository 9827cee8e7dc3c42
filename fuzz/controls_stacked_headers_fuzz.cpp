// Feeds arbitrary bytes to the reader of the stacked-header container's
// description (the common part, then the container's own part with its
// pages and their fields): nothing read may crash or leak, and a
// description that loads writes back into bytes that load again and write
// the same.
#include "controls/lists/tabs/PaneContainer29.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "fuzz/FieldDescriptionRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] { return nStartControlsLibrary(reinterpret_cast<void*>(0x7793)) == 1; }();
  (void)started;
  fielddescription::RoundTrip<CPaneContainer29>(CPaneContainer29::CreateContainer, data, size);
  return 0;
}
