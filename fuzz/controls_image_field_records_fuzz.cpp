// Feeds arbitrary bytes, as the kind part of an image field's record (after
// a valid common part), to a field made by the control factory: nothing may
// crash or leak, and a record that loads writes bytes that load again into
// the same bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "controls/standard/image/ImageField.h"

namespace {

// The field list reads a record's type word before the field reads the rest.
constexpr uint32_t kTypeWordBytes = 4;

bool bNoError() {
  CXError* pending = pTakePendingError();
  if (!pending) return true;
  pending->Release();
  return false;
}

CField* pMake() {
  IFieldWindowPart* part = nullptr;
  if (nCreateObjectOfType(CImageField::kControlType, &part) != 0 || !part) std::abort();
  auto* field = dynamic_cast<CImageField*>(part);
  if (!field) std::abort();
  return field;
}

std::vector<uint8_t> Written(CField* field) {
  CBinaryStream out;
  if (!field->bWriteDescription(out)) std::abort();
  return std::vector<uint8_t>(out.pData(), out.pData() + out.nSize());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] { return nStartControlsLibrary(reinterpret_cast<void*>(0x7709)) == 1; }();
  (void)started;
  CField* field = pMake();
  CBinaryStream stream;
  if (!field->bWriteCommonPart(stream)) std::abort();
  stream.WriteBytes(data, uint32_t(size));
  stream.bSetPosition(kTypeWordBytes);
  field->ReadDescription(stream);
  if (bNoError()) {
    const std::vector<uint8_t> first = Written(field);
    CField* again = pMake();
    CBinaryStream copy;
    copy.WriteBytes(first.data(), uint32_t(first.size()));
    copy.bSetPosition(kTypeWordBytes);
    again->ReadDescription(copy);
    if (!bNoError() || Written(again) != first) std::abort();
    again->Release();
  }
  field->Release();
  return 0;
}
