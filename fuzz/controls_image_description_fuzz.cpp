// Feeds arbitrary bytes to the reader of the image field's description (the
// common part, then the image's own record with its animation's record):
// nothing read may crash or leak, and a description that loads writes back
// into bytes that load again and write the same.
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "controls/standard/image/ImageField.h"
#include "fuzz/FieldDescriptionRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] { return nStartControlsLibrary(reinterpret_cast<void*>(0x7707)) == 1; }();
  (void)started;
  fielddescription::RoundTrip<CImageField>(nCreateFieldOfKind<CImageField>, data, size);
  return 0;
}
