// Feeds arbitrary bytes to the reader of the splitter's description (the
// common part, then the splitter's own part in any of its versions):
// nothing read may crash or leak, and a description that loads writes back
// into bytes that load again and write the same.
#include "controls/lists/splitter/SavedPositionField28.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "fuzz/FieldDescriptionRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] { return nStartControlsLibrary(reinterpret_cast<void*>(0x7791)) == 1; }();
  (void)started;
  fielddescription::RoundTrip<CSavedPositionField28>(nCreateFieldOfKind<CSavedPositionField28>, data, size);
  return 0;
}
