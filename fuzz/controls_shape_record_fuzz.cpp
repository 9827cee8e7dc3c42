// Feeds arbitrary bytes, as the own part of a shape field's record (after a
// valid common part), to a shape made by the control factory, and as its
// value text: nothing may crash or leak, and a record that loads writes
// bytes that load again into the same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "controls/standard/shape/ShapeField.h"

namespace {

// A description starts with the kind code the field list reads.
constexpr uint32_t kAfterKindCode = 4;

bool bNoError() {
  CXError* pending = pTakePendingError();
  if (!pending) return true;
  pending->Release();
  return false;
}

CShapeField* pMake() {
  IFieldWindowPart* part = nullptr;
  if (nCreateObjectOfType(CShapeField::kControlType, &part) != 0 || !part) std::abort();
  auto* shape = dynamic_cast<CShapeField*>(pFieldOfInterface(part));
  if (!shape) std::abort();
  return shape;
}

std::vector<uint8_t> Written(CShapeField* shape) {
  CBinaryStream out;
  if (!shape->bWriteDescription(out)) std::abort();
  return std::vector<uint8_t>(out.pData(), out.pData() + out.nSize());
}

void CheckRecord(const uint8_t* data, size_t size) {
  CShapeField* shape = pMake();
  CBinaryStream stream;
  if (!shape->bWriteCommonPart(stream)) std::abort();
  stream.WriteBytes(data, uint32_t(size));
  stream.bSetPosition(kAfterKindCode);
  shape->ReadDescription(stream);
  if (bNoError()) {
    const std::vector<uint8_t> first = Written(shape);
    CShapeField* again = pMake();
    CBinaryStream copy;
    copy.WriteBytes(first.data(), uint32_t(first.size()));
    copy.bSetPosition(kAfterKindCode);
    again->ReadDescription(copy);
    if (!bNoError() || Written(again) != first) std::abort();
    again->nReleaseReference();
  }
  shape->OnResized(int32_t(size) - 100, 100 - int32_t(size));
  shape->nReleaseReference();
}

void CheckValueText(const uint8_t* data, size_t size) {
  std::u16string text(size / 2, u'\0');
  std::memcpy(text.data(), data, text.size() * 2);
  CShapeField* shape = pMake();
  shape->AssignValueText(text);
  const std::u16string visited = shape->VisitValueText();
  shape->AssignValueText(visited);
  if (shape->VisitValueText() != visited) std::abort();
  shape->nReleaseReference();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] { return nStartControlsLibrary(reinterpret_cast<void*>(0x7712)) == 1; }();
  (void)started;
  if (size == 0) return 0;
  if (data[0] % 2 == 0) CheckRecord(data + 1, size - 1);
  else CheckValueText(data + 1, size - 1);
  return 0;
}
