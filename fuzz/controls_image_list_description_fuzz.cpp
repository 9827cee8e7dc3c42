// Feeds arbitrary bytes to the reader of the image list box's own part of
// its description: nothing read may crash or leak, and a part that loads
// writes back into bytes that load again and write the same.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "controls/lists/imagelist/ImageListBox27.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/library/LibraryStart.h"

namespace {

bool bTakePendingError() {
  CXError* pending = pTakePendingError();
  if (pending) pending->Release();
  return pending != nullptr;
}

CImageListBox27* pNewList() {
  IFieldWindowPart* made = nullptr;
  if (pCreateImageListBox27(&made) < 0 || !made) std::abort();
  return static_cast<CImageListBox27*>(made);
}

std::vector<uint8_t> Written(CImageListBox27* list) {
  CBinaryStream out;
  if (!list->bWriteImagePart(out)) std::abort();
  return std::vector<uint8_t>(out.pData(), out.pData() + out.nSize());
}

bool bLoad(CImageListBox27* list, const uint8_t* data, size_t size) {
  CBinaryStream stream;
  stream.WriteBytes(data, uint32_t(size));
  stream.bSetPosition(0);
  list->ReadImagePart(stream);
  return !bTakePendingError() && !stream.bReadPastEnd();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] { return nStartControlsLibrary(reinterpret_cast<void*>(0x7705)) == 1; }();
  (void)started;
  CImageListBox27* list = pNewList();
  if (bLoad(list, data, size)) {
    const std::vector<uint8_t> once = Written(list);
    CImageListBox27* again = pNewList();
    if (!bLoad(again, once.data(), once.size()) || Written(again) != once) std::abort();
    again->nReleaseReference();
  }
  list->nReleaseReference();
  return 0;
}
