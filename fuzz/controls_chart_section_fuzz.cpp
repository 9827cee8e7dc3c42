// Feeds arbitrary bytes, as the chart section of a chart field's
// description, to a field made by the control factory: nothing may crash
// or leak, and a section that loads writes bytes that load again into the
// same bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "controls/standard/chart/ChartField.h"
#include "fuzz/FieldRecordRoundTrip.h"

namespace {

std::vector<uint8_t> Section(CChartField* field) {
  CBinaryStream out;
  if (!field->bWriteChartSection(out)) std::abort();
  return std::vector<uint8_t>(out.pData(), out.pData() + out.nSize());
}

auto* pRead(const uint8_t* data, size_t size) {
  auto* field = dynamic_cast<CChartField*>(fieldrecord::pMake(CChartField::kControlType));
  if (!field) std::abort();
  CBinaryStream stream;
  stream.WriteBytes(data, uint32_t(size));
  stream.bSetPosition(0);
  field->ReadChartSection(stream);
  return field;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] { return nStartControlsLibrary(reinterpret_cast<void*>(0x7733)) == 1; }();
  (void)started;
  CChartField* field = pRead(data, size);
  if (fieldrecord::bNoError()) {
    const std::vector<uint8_t> first = Section(field);
    CChartField* again = pRead(first.data(), first.size());
    if (!fieldrecord::bNoError() || Section(again) != first) std::abort();
    again->nReleaseReference();
  }
  field->nReleaseReference();
  return 0;
}
