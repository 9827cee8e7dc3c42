// Feeds arbitrary bytes to the reader of the internal window field's
// description (the common part, then its own part with the inline
// children's field list): nothing read may crash or leak, and a
// description that loads writes back into bytes that load again and write
// the same.
#include "controls/objectmodel/library/LibraryStart.h"
#include "controls/standard/internalwindow/GroupField31.h"
#include "fuzz/FieldDescriptionRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] { return nStartControlsLibrary(reinterpret_cast<void*>(0x7792)) == 1; }();
  (void)started;
  fielddescription::RoundTrip<CGroupField31>(nCreateFieldOfKind<CGroupField31>, data, size);
  return 0;
}
