// Message tables are read from component libraries: a malformed table must
// never make the lookup or the text fetch read outside it.
#include <cstddef>
#include <cstdint>

#include "common/component/MessageTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CMessageTable table({data, size});
  char16_t buffer[64];
  for (size_t i = 0; i + 3 < size && i < 64; i += 2) {
    uint32_t number = static_cast<uint32_t>(data[i + 2] | (data[i + 3] << 8));
    table.GetKind(number);
    table.GetText(number, buffer, 1 + data[i] % 64);
  }
  return 0;
}
