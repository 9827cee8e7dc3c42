#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/values/TypedValueRecord.h"

// Reads typed value records one after another: malformed input must give an
// error code, never a read past the data. What was read is written back and
// read again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size_t pos = 0;
  while (pos < size) {
    CTypedValue value;
    size_t before = pos;
    if (nReadTypedValueRecord(&value, data, size, &pos) > 99 || pos <= before) break;
    std::vector<uint8_t> again;
    if (!bWriteTypedValueRecord(value, &again)) break;
    CTypedValue copy;
    size_t at = 0;
    nReadTypedValueRecord(&copy, again.data(), again.size(), &at);
  }
  return 0;
}
