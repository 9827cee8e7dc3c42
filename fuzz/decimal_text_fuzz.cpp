// Decimal texts come from user input and stored values: any text must parse
// without reading past its end, and a parsed value must format and parse
// back to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/decimal/Decimal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<char16_t> wide(size / 2 + 1, 0);
  std::memcpy(wide.data(), data, size / 2 * 2);
  SDecimal value;
  if (!ParseDecimalText(&value, wide.data())) return 0;
  char16_t text[kDecimalTextSize];
  FormatDecimalText(text, value);
  SDecimal again;
  if (!ParseDecimalText(&again, text) || nCompareDecimal(&value, &again) != 0) std::abort();
  return 0;
}
