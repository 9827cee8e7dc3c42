// SQL texts parsed and their names checked against two table descriptions
// and views over them (view V3 is the text itself), in the execution mode
// the first byte gives: every input ends with a
// result, a refused one with a message, and everything the parse and the
// check made is given back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/text/Utf8.h"
#include "fuzz/SqlFuzzTables.h"
#include "sql/parser/SqlStatement.h"
#include "sql/tree/names/SqlColumnName.h"
#include "sql/tree/names/SqlDescNameResolver.h"

using sqlfuzz::FuzzTables;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  sql::SqlStatementOptions options;
  options.nMode = data[0] % 3;
  const std::u16string text = Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  FuzzTables tables;
  tables.SetViewText(text);
  sql::CSqlStatus status;
  sql::CSqlDescNameResolver resolver(&status, tables);
  CSqlStatement statement(text, true, &status, options);
  if (statement.nRunChecked(resolver) == 0 && !status.bHasMessage()) __builtin_trap();  // refused without a message
  return 0;
}
