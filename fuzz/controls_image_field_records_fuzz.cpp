// Feeds arbitrary bytes, as the kind part of an image field's record (after
// a valid common part), to a field made by the control factory: nothing may
// crash or leak, and a record that loads writes bytes that load again into
// the same bytes.
#include <cstdint>

#include "controls/objectmodel/library/LibraryStart.h"
#include "controls/standard/image/ImageField.h"
#include "fuzz/FieldRecordRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] { return nStartControlsLibrary(reinterpret_cast<void*>(0x7709)) == 1; }();
  (void)started;
  fieldrecord::CommonPartRoundTrip(CImageField::kControlType, data, size);
  return 0;
}
