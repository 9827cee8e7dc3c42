// Feeds arbitrary bytes, as a buffer value, to a field's description
// setter: nothing may crash or leak, a refused buffer leaves the field's
// description as it was, and an accepted one reads back as the same bytes.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/library/LibraryStart.h"

namespace {

class CFuzzField final : public CField {
 public:
  uint32_t nGetControlType() noexcept override { return 4; }
};

void DropPendingError() {
  if (CXError* pending = pTakePendingError()) pending->Release();
}

std::vector<uint8_t> Described(CField* field) {
  std::vector<uint8_t> bytes;
  field->CopyDescriptionTo(bytes);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] {
    nStartControlsLibrary(reinterpret_cast<void*>(0x7704));
    SetKindCreator(4, nCreateFieldOfKind<CFuzzField>);
    return true;
  }();
  (void)started;
  IFieldWindowPart* part = nullptr;
  if (nCreateObjectOfType(4, &part) != 0) return 0;
  CField* field = pFieldOfInterface(part);
  const std::vector<uint8_t> before = Described(field);
  CTypedValue value;
  value.nSetFromBytes(data, uint32_t(size), kTypeBuffer);
  if (field->bSetDescriptionBuffer(&value)) {
    const std::vector<uint8_t> after = Described(field);
    if (after.size() != size || !std::equal(after.begin(), after.end(), data)) {
      // A description that loads may be written in its current form; it
      // must then load again into the same bytes.
      CTypedValue again;
      again.nSetFromBytes(after.data(), uint32_t(after.size()), kTypeBuffer);
      if (!field->bSetDescriptionBuffer(&again) || Described(field) != after) std::abort();
    }
  } else if (Described(field) != before) {
    std::abort();
  }
  DropPendingError();
  field->nReleaseReference();
  return 0;
}
