// Report descriptions from outside: a compiled description is read into a
// report definition (bLoad); one that reads is written again and must
// read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "reports/controls/ReportDefinition.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CBinaryStream stream(CBinaryStream::kSmallGrowthStep);
  stream.WriteBytes(data, uint32_t(size));
  stream.nRewind();
  auto* definition = new reports::CReportDefinition();
  CXError error;
  if (definition->bLoad(nullptr, stream, 1252, &error)) {
    CBinaryStream written(CBinaryStream::kSmallGrowthStep);
    definition->bSave(written);
    written.nRewind();
    auto* again = new reports::CReportDefinition();
    CXError secondError;
    if (!again->bLoad(nullptr, written, 1252, &secondError)) std::abort();
    again->Release();
  }
  definition->Release();
  return 0;
}
