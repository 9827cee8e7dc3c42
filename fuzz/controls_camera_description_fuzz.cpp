// Feeds arbitrary bytes, as the kind part of a camera's record (after a
// valid common part), to a camera made by the control factory: nothing may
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
#include "controls/standard/camera/Camera.h"

namespace {

bool bNoError() {
  CXError* pending = pTakePendingError();
  if (!pending) return true;
  pending->Release();
  return false;
}

CCamera* pMakeCamera() {
  IFieldWindowPart* part = nullptr;
  if (nCreateObjectOfType(CCamera::kControlType, &part) != 0 || !part) std::abort();
  auto* camera = dynamic_cast<CCamera*>(part);
  if (!camera) std::abort();
  return camera;
}

std::vector<uint8_t> Written(CCamera* camera) {
  CBinaryStream out;
  if (!camera->bWriteDescription(out)) std::abort();
  return std::vector<uint8_t>(out.pData(), out.pData() + out.nSize());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] { return nStartControlsLibrary(reinterpret_cast<void*>(0x7708)) == 1; }();
  (void)started;
  CCamera* camera = pMakeCamera();
  CBinaryStream stream;
  if (!camera->bWriteCommonPart(stream)) std::abort();
  stream.WriteBytes(data, uint32_t(size));
  stream.bSetPosition(0);
  camera->ReadDescription(stream);
  if (bNoError()) {
    const std::vector<uint8_t> first = Written(camera);
    CCamera* again = pMakeCamera();
    CBinaryStream copy;
    copy.WriteBytes(first.data(), uint32_t(first.size()));
    copy.bSetPosition(0);
    again->ReadDescription(copy);
    if (!bNoError() || Written(again) != first) std::abort();
    again->Release();
  }
  camera->Release();
  return 0;
}
