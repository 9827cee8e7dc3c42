// Reads the version block of an arbitrary image: any input is refused or read
// within its bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/VersionResources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<platform::VersionValue> values;
  platform::ParseVersionValues(data, size, &values);
  return 0;
}
