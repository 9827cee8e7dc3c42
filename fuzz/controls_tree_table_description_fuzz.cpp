// Feeds arbitrary bytes to the reader of the hierarchical table's own
// description block: nothing read may crash or leak, and a block that
// loads writes back into bytes that load again and write the same.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "controls/tables/tree/HierarchicalTable.h"

namespace {

bool bTakePendingError() {
  CXError* pending = pTakePendingError();
  if (pending) pending->Release();
  return pending != nullptr;
}

CHierarchicalTable* pNewTree() {
  IFieldWindowPart* made = nullptr;
  if (CHierarchicalTable::nCreate(&made) < 0 || !made) std::abort();
  return static_cast<CHierarchicalTable*>(made);
}

std::vector<uint8_t> Written(CHierarchicalTable* tree) {
  CBinaryStream out;
  if (!tree->bWriteTreePart(out)) std::abort();
  return std::vector<uint8_t>(out.pData(), out.pData() + out.nSize());
}

bool bLoad(CHierarchicalTable* tree, const uint8_t* data, size_t size) {
  CBinaryStream stream;
  stream.WriteBytes(data, uint32_t(size));
  stream.bSetPosition(0);
  tree->ReadTreePart(stream);
  return !bTakePendingError();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] { return nStartControlsLibrary(reinterpret_cast<void*>(0x7706)) == 1; }();
  (void)started;
  CHierarchicalTable* tree = pNewTree();
  if (bLoad(tree, data, size)) {
    const std::vector<uint8_t> once = Written(tree);
    CHierarchicalTable* again = pNewTree();
    if (!bLoad(again, once.data(), once.size()) || Written(again) != once) std::abort();
    again->nReleaseReference();
  }
  tree->nReleaseReference();
  return 0;
}
