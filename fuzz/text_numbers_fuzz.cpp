// Texts that the program turns into numbers come from anywhere: every text
// must read, in both widths and in any base, without reading past its end,
// and the incremented form of a text must keep the text around its number.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "vm/builtins/text/TextNumbers.h"
#include "vm/types/numeric/Decimal.h"
#include "vm/types/numeric/DecimalFactory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool bBound = (BindDecimalFactoryToValues(), true);
  (void)bBound;
  if (size == 0) return 0;
  const uint32_t base = 2 + data[0] % 35;
  const char* ansi = reinterpret_cast<const char*>(data + 1);
  const uint32_t length = uint32_t(size - 1);
  std::vector<char16_t> wide(length / 2);
  if (!wide.empty()) std::memcpy(wide.data(), ansi, wide.size() * 2);

  CTypedValue value;
  ReadDecimalTextAnsi(ansi, length, &value);
  ReadDecimalTextWide(wide.data(), uint32_t(wide.size()), &value);
  ReadBaseTextAnsi(ansi, length, base, &value);
  ReadBaseTextWide(wide.data(), uint32_t(wide.size()), base, &value);
  CDecimal number;
  nDecimalFromTextAnsi(number, ansi, length);
  nDecimalFromTextWide(number, wide.data(), uint32_t(wide.size()));

  CRefString text, out;
  text.nAssignAnsi(ansi, int32_t(length));
  for (int32_t place : {kIncrementAtEndOrStart, kIncrementAtStart, 1}) {
    if (TextIncrementNumberAnsi(text, place, &out) != 0) continue;
    // Only the number changes: the result is never shorter than the text.
    if (out.nByteLength() < text.nByteLength()) std::abort();
  }
  return 0;
}
