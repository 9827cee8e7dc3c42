// Stored text tables of project elements, as a library container hands them
// to the virtual machine.
#include <cstddef>
#include <cstdint>

#include "vm/types/translations/ElementTexts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  CTextTable table;
  if (bParseTextTable(data, uint32_t(size), 1252, table))
    for (const auto& [number, offset] : table.index) (void)table.pszText(number);
  return 0;
}
