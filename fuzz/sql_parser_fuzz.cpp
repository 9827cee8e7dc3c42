// The parser over SQL texts: a statement of the corpus mutated, or any
// bytes taken as UTF-8. Every input ends with a result and a message when
// it was refused, and everything the parse made is given back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/text/Utf8.h"
#include "sql/parser/SqlStatement.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string text = Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data), size));
  sql::CSqlStatus status;
  CSqlStatement statement(text, true, &status);
  const int32_t checked = statement.nRunLocked();
  if (checked == 0 && !status.bHasMessage()) __builtin_trap();  // refused without a message
  return 0;
}
