// Feeds arbitrary bytes to the reader of a window description's list of
// fields (both forms, every field record's common part): nothing read may
// crash or leak, and a list that loads writes back into bytes that load
// again and write the same.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/fields/WindowFieldList.h"
#include "controls/objectmodel/library/LibraryStart.h"

namespace {

// A plain field kind: the common part and the base's empty block.
class CFuzzField final : public CField {
 public:
  uint32_t nGetControlType() noexcept override { return 4; }
};

void DropPendingError() {
  if (CXError* pending = pTakePendingError()) pending->Release();
}

std::vector<uint8_t> Written(CWindowFieldList& list) {
  CBinaryStream out;
  list.WriteFieldList(out);
  return std::vector<uint8_t>(out.pData(), out.pData() + out.nSize());
}

bool bLoad(CWindowFieldList& list, const uint8_t* data, size_t size) {
  CBinaryStream stream;
  stream.WriteBytes(data, uint32_t(size));
  stream.bSetPosition(0);
  return list.ReadFieldList(stream);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] {
    nStartControlsLibrary(reinterpret_cast<void*>(0x7703));
    SetKindCreator(4, nCreateFieldOfKind<CFuzzField>);
    return true;
  }();
  (void)started;
  CWindowFieldList list;
  if (bLoad(list, data, size)) {
    const std::vector<uint8_t> once = Written(list);
    CWindowFieldList again;
    if (!bLoad(again, once.data(), once.size()) || Written(again) != once) std::abort();
  }
  DropPendingError();
  return 0;
}
