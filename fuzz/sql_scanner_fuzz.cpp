// The token reader over arbitrary bytes taken as UTF-8 SQL text: every
// input ends, columns only grow, and the scanner's state is given back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/text/Utf8.h"
#include "sql/parser/SqlGrammar.hpp"
#include "sql/parser/SqlStatement.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::u16string text =
      Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  CSqlStatement statement(text, (data[0] & 1) != 0, nullptr);
  int32_t last = -1;
  for (size_t guard = 0; guard <= size + 1; ++guard) {
    statement.SetBracketIsToken(data[0] & 2);
    statement.NextToken();
    const sql::SqlToken& token = statement.Token();
    if (token.lastColumn < last) __builtin_trap();
    last = token.lastColumn;
    if (token.code == 0 || token.code == LEX_ERREUR_1 || token.code == LEX_ERREUR_2 || token.code == LEX_ERREUR_3)
      return 0;
  }
  __builtin_trap();  // more tokens than characters
}
