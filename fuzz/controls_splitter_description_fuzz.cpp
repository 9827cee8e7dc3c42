// Feeds arbitrary bytes to the reader of the splitter's description (the
// common part, then the splitter's own part in any of its versions):
// nothing read may crash or leak, and a description that loads writes back
// into bytes that load again. An old description (first word 0 or 1) keeps
// the focus flag its common part read, and is written back as a versioned
// one, which takes that flag back: the bytes are compared from the second
// writing on, which must load and write the same.
#include <cstdlib>

#include "controls/lists/splitter/SavedPositionField28.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "fuzz/FieldDescriptionRoundTrip.h"

namespace {

using namespace fielddescription;

// The bytes a new splitter writes after loading these; false when they do
// not load.
bool bRewrite(const std::vector<uint8_t>& in, std::vector<uint8_t>* out) {
  const Reader<CSavedPositionField28> reader = WholeDescription<CSavedPositionField28>();
  auto* field = pNewField<CSavedPositionField28>(nCreateFieldOfKind<CSavedPositionField28>);
  const bool loaded = bLoad(field, reader, in.data(), in.size());
  if (loaded) *out = Written(field, reader);
  field->nReleaseReference();
  return loaded;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] { return nStartControlsLibrary(reinterpret_cast<void*>(0x7791)) == 1; }();
  (void)started;
  std::vector<uint8_t> first, second, third;
  if (!bRewrite(std::vector<uint8_t>(data, data + size), &first)) return 0;
  if (!bRewrite(first, &second) || !bRewrite(second, &third) || third != second) std::abort();
  return 0;
}
