// Feeds arbitrary bytes to the reader of the tab control's description (the
// common part, then the tab's own part with its pages and their fields):
// nothing read may crash or leak, and a description that loads writes back
// into bytes that load again and write the same.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "controls/lists/tabs/Tab.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/library/LibraryStart.h"

namespace {

constexpr uint32_t kKindWord = 4;

bool bTakePendingError() {
  CXError* pending = pTakePendingError();
  if (pending) pending->Release();
  return pending != nullptr;
}

CTab* pNewTab() {
  IFieldWindowPart* made = nullptr;
  if (CTab::CreateTab(&made) < 0 || !made) std::abort();
  return static_cast<CTab*>(made);
}

// The description as written, without its kind word.
std::vector<uint8_t> Written(CTab* tab) {
  CBinaryStream out;
  if (!tab->bWriteDescription(out) || out.nSize() < kKindWord) std::abort();
  return std::vector<uint8_t>(out.pData() + kKindWord, out.pData() + out.nSize());
}

bool bLoad(CTab* tab, const uint8_t* data, size_t size) {
  CBinaryStream stream;
  stream.WriteBytes(data, uint32_t(size));
  stream.bSetPosition(0);
  tab->ReadDescription(stream);
  return !bTakePendingError();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] { return nStartControlsLibrary(reinterpret_cast<void*>(0x7791)) == 1; }();
  (void)started;
  CTab* tab = pNewTab();
  if (bLoad(tab, data, size)) {
    const std::vector<uint8_t> once = Written(tab);
    CTab* again = pNewTab();
    if (!bLoad(again, once.data(), once.size()) || Written(again) != once) std::abort();
    again->nReleaseReference();
  }
  tab->nReleaseReference();
  return 0;
}
