// Feeds arbitrary bytes to the reader of the tree view's own
// description block: nothing read may crash or leak, and a block that
// loads writes back into bytes that load again and write the same.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "controls/tables/treeview/TreeViewTable.h"

namespace {

bool bTakePendingError() {
  CXError* pending = pTakePendingError();
  if (pending) pending->Release();
  return pending != nullptr;
}

CTreeViewTable* pNewView() {
  IFieldWindowPart* made = nullptr;
  if (CTreeViewTable::nCreate(&made) < 0 || !made) std::abort();
  return static_cast<CTreeViewTable*>(made);
}

std::vector<uint8_t> Written(CTreeViewTable* tree) {
  CBinaryStream out;
  if (!tree->bWriteViewPart(out)) std::abort();
  return std::vector<uint8_t>(out.pData(), out.pData() + out.nSize());
}

bool bLoad(CTreeViewTable* tree, const uint8_t* data, size_t size) {
  CBinaryStream stream;
  stream.WriteBytes(data, uint32_t(size));
  stream.bSetPosition(0);
  tree->ReadViewPart(stream);
  return !bTakePendingError();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] { return nStartControlsLibrary(reinterpret_cast<void*>(0x7706)) == 1; }();
  (void)started;
  CTreeViewTable* tree = pNewView();
  if (bLoad(tree, data, size)) {
    const std::vector<uint8_t> once = Written(tree);
    CTreeViewTable* again = pNewView();
    if (!bLoad(again, once.data(), once.size()) || Written(again) != once) std::abort();
    again->nReleaseReference();
  }
  tree->nReleaseReference();
  return 0;
}
