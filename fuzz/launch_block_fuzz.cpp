// The launch block parser on arbitrary bytes: it never reads past the area,
// and every record it keeps lies inside the area.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "vm/startup/options/LaunchBlock.h"

namespace {

void CheckInside(const std::vector<SLaunchRecord>& list, const uint8_t* data, size_t size) {
  for (const SLaunchRecord& record : list) {
    if (record.length == 0) {
      if (record.data != nullptr) std::abort();
      continue;
    }
    if (record.data < data || record.data + record.length > data + size) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy of exactly the given size, so that any read past it is caught.
  std::vector<uint8_t> area(data, data + size);
  CLaunchBlock block;
  if (block.bParse(area.data(), area.size())) {
    CheckInside(block.ListA(), area.data(), area.size());
    CheckInside(block.ListB(), area.data(), area.size());
    CheckInside(block.ListC(), area.data(), area.size());
    const uint8_t* found = nullptr;
    uint32_t length = 0;
    block.bFind(kLaunchScenarioRecord, &found, &length);
  }
  return 0;
}
