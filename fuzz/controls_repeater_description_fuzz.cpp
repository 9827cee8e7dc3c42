// Feeds arbitrary bytes to the readers of the repeater's template field
// list and its own block: nothing read may crash or leak, and what loads
// writes back into bytes that load again and write the same.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "controls/tables/repeater/Repeater.h"

namespace {

bool bTakePendingError() {
  CXError* pending = pTakePendingError();
  if (pending) pending->Release();
  return pending != nullptr;
}

CRepeater* pNewRepeater() {
  IFieldWindowPart* made = nullptr;
  if (CRepeater::nCreate(&made) < 0 || !made) std::abort();
  return static_cast<CRepeater*>(made);
}

std::vector<uint8_t> Written(CRepeater* repeater) {
  CBinaryStream out;
  if (!repeater->Template().WriteFieldList(out) || !repeater->bWriteRepeaterBlock(out)) std::abort();
  return std::vector<uint8_t>(out.pData(), out.pData() + out.nSize());
}

bool bLoad(CRepeater* repeater, const uint8_t* data, size_t size) {
  CBinaryStream stream;
  stream.WriteBytes(data, uint32_t(size));
  stream.bSetPosition(0);
  if (repeater->Template().ReadFieldList(stream)) repeater->ReadRepeaterBlock(stream);
  return !bTakePendingError();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] { return nStartControlsLibrary(reinterpret_cast<void*>(0x7706)) == 1; }();
  (void)started;
  CRepeater* repeater = pNewRepeater();
  if (bLoad(repeater, data, size)) {
    const std::vector<uint8_t> once = Written(repeater);
    CRepeater* again = pNewRepeater();
    if (!bLoad(again, once.data(), once.size()) || Written(again) != once) std::abort();
    again->nReleaseReference();
  }
  repeater->nReleaseReference();
  return 0;
}
