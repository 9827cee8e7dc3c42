// Feeds arbitrary bytes, as the description record of a property-bound
// column, to a column made by the control factory: nothing may crash or
// leak, and a record that loads writes bytes that load again into the same
// bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "controls/standard/tablecolumn/PropertyColumn.h"
#include "fuzz/FieldRecordRoundTrip.h"

namespace {

CPropertyColumn* pRead(const uint8_t* data, size_t size) {
  IFieldWindowPart* made = nullptr;
  if (nCreateObjectOfType(CPropertyColumn::kControlType, &made) != 0) std::abort();
  auto* column = dynamic_cast<CPropertyColumn*>(made);
  if (!column) std::abort();
  CBinaryStream stream;
  stream.WriteBytes(data, uint32_t(size));
  stream.bSetPosition(0);
  column->ReadDescription(stream);
  return column;
}

std::vector<uint8_t> Written(CPropertyColumn* column) {
  CBinaryStream out;
  if (!column->bWriteDescription(out)) std::abort();
  return std::vector<uint8_t>(out.pData(), out.pData() + out.nSize());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] { return nStartControlsLibrary(reinterpret_cast<void*>(0x7741)) == 1; }();
  (void)started;
  CPropertyColumn* column = pRead(data, size);
  if (fieldrecord::bNoError()) {
    const std::vector<uint8_t> first = Written(column);
    CPropertyColumn* again = pRead(first.data(), first.size());
    if (!fieldrecord::bNoError() || Written(again) != first) std::abort();
    again->nReleaseReference();
  }
  column->nReleaseReference();
  return 0;
}
