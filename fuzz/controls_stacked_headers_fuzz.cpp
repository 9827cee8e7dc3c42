// Feeds arbitrary bytes to the reader of the stacked-header container's
// description (the common part, then the container's own part with its
// pages and their fields): nothing read may crash or leak, and a
// description that loads writes back into bytes that load again and write
// the same.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "controls/lists/tabs/PaneContainer29.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/library/LibraryStart.h"

namespace {

constexpr uint32_t kKindWord = 4;

bool bTakePendingError() {
  CXError* pending = pTakePendingError();
  if (pending) pending->Release();
  return pending != nullptr;
}

CPaneContainer29* pNewContainer() {
  IFieldWindowPart* made = nullptr;
  if (CPaneContainer29::CreateContainer(&made) < 0 || !made) std::abort();
  return static_cast<CPaneContainer29*>(made);
}

// The description as written, without its kind word.
std::vector<uint8_t> Written(CPaneContainer29* container) {
  CBinaryStream out;
  if (!container->bWriteDescription(out) || out.nSize() < kKindWord) std::abort();
  return std::vector<uint8_t>(out.pData() + kKindWord, out.pData() + out.nSize());
}

bool bLoad(CPaneContainer29* container, const uint8_t* data, size_t size) {
  CBinaryStream stream;
  stream.WriteBytes(data, uint32_t(size));
  stream.bSetPosition(0);
  container->ReadDescription(stream);
  return !bTakePendingError();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] { return nStartControlsLibrary(reinterpret_cast<void*>(0x7793)) == 1; }();
  (void)started;
  CPaneContainer29* container = pNewContainer();
  if (bLoad(container, data, size)) {
    const std::vector<uint8_t> once = Written(container);
    CPaneContainer29* again = pNewContainer();
    if (!bLoad(again, once.data(), once.size()) || Written(again) != once) std::abort();
    again->nReleaseReference();
  }
  container->nReleaseReference();
  return 0;
}
