// Feeds arbitrary bytes to the reader of the table's description block,
// its columns and their cells included:
// nothing read may crash or leak, and a block that loads writes back into
// bytes that load again and write the same.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "controls/tables/table/Table.h"

namespace {

bool bTakePendingError() {
  CXError* pending = pTakePendingError();
  if (pending) pending->Release();
  return pending != nullptr;
}

CTable* pNewTable() {
  IFieldWindowPart* made = nullptr;
  if (CTable::nCreate(&made) < 0 || !made) std::abort();
  return static_cast<CTable*>(made);
}

std::vector<uint8_t> Written(CTable* table) {
  CBinaryStream out;
  if (!table->bWriteTablePart(out)) std::abort();
  return std::vector<uint8_t>(out.pData(), out.pData() + out.nSize());
}

bool bLoad(CTable* table, const uint8_t* data, size_t size) {
  CBinaryStream stream;
  stream.WriteBytes(data, uint32_t(size));
  stream.bSetPosition(0);
  table->ReadTablePart(stream);
  return !bTakePendingError();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] { return nStartControlsLibrary(reinterpret_cast<void*>(0x7705)) == 1; }();
  (void)started;
  CTable* table = pNewTable();
  if (bLoad(table, data, size)) {
    const std::vector<uint8_t> once = Written(table);
    CTable* again = pNewTable();
    if (!bLoad(again, once.data(), once.size()) || Written(again) != once) std::abort();
    again->nReleaseReference();
  }
  table->nReleaseReference();
  return 0;
}
