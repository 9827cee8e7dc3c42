// Feeds arbitrary bytes, as a description buffer, to a field of one of the
// standard kinds made by the control factory (the first byte picks the
// kind): nothing may crash or leak, a refused buffer leaves the field's
// description as it was, and an accepted one writes bytes that load again
// into the same bytes.
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/library/LibraryStart.h"

namespace {

constexpr uint32_t kKinds[] = {2, 3, 4, 5, 6, 10, 11, 12, 18};

std::vector<uint8_t> Described(CField* field) {
  std::vector<uint8_t> bytes;
  field->CopyDescriptionTo(bytes);
  return bytes;
}

bool bSet(CField* field, const uint8_t* data, size_t size) {
  CTypedValue value;
  value.nSetFromBytes(data, uint32_t(size), kTypeBuffer);
  return field->bSetDescriptionBuffer(&value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] { return nStartControlsLibrary(reinterpret_cast<void*>(0x7705)) == 1; }();
  (void)started;
  if (size == 0) return 0;
  IFieldWindowPart* part = nullptr;
  if (nCreateObjectOfType(kKinds[data[0] % std::size(kKinds)], &part) != 0) std::abort();
  CField* field = pFieldOfInterface(part);
  const std::vector<uint8_t> before = Described(field);
  if (bSet(field, data + 1, size - 1)) {
    const std::vector<uint8_t> after = Described(field);
    if (!bSet(field, after.data(), after.size()) || Described(field) != after) std::abort();
  } else if (Described(field) != before) {
    std::abort();
  }
  if (CXError* pending = pTakePendingError()) pending->Release();
  field->nReleaseReference();
  return 0;
}
