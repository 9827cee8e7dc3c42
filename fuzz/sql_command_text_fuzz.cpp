// SQL texts parsed and checked in the execution mode the first byte gives,
// then written back, duplicated, cloned, rewritten and bound without parameters, and
// the text the command writes parsed again: nothing of it may crash or leak,
// and a duplicate of the command writes what the command writes (but for
// the rows of INSERT ... VALUES, which a duplicate does not take).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/text/Utf8.h"
#include "fuzz/SqlFuzzTables.h"
#include "sql/parser/SqlStatement.h"
#include "sql/tree/commands/SqlCommand.h"
#include "sql/tree/names/SqlColumnName.h"
#include "sql/tree/names/SqlDescNameResolver.h"
#include "sql/tree/nodes/SqlCopyMap.h"
#include "sql/tree/predicates/SqlParameterSet.h"

namespace {

using sqlfuzz::FuzzTables;

// The command's text, or a mark that it could not be written.
std::u16string Written(sql::CSqlCommand& command) {
  std::u16string text;
  return command.bWriteSQL(text, false) ? text : u"\x01";
}

void WriteCopies(sql::CSqlCommand& command) {
  const std::u16string original = Written(command);
  sql::CSqlCopyMap map;
  if (sql::CSqlCommand* copy = command.pDuplicate(map)) {
    copy->AddRef();
    const bool bSame = Written(*copy) == original;
    copy->Release();
    const std::vector<sql::SqlInsertValue>* rows = command.pGetValueList();
    if (!bSame && !(rows && !rows->empty())) __builtin_trap();
  }
  if (sql::CSqlCommand* created = command.pCreateFrom()) {
    created->AddRef();
    Written(*created);
    created->Release();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  sql::SqlStatementOptions options;
  options.nMode = data[0] % 3;
  const std::u16string text = Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  FuzzTables tables;
  sql::CSqlStatus status;
  sql::CSqlDescNameResolver resolver(&status, tables);
  CSqlStatement statement(text, true, &status, options);
  if (statement.nRunChecked(resolver) != 1 || !statement.pCommand()) return 0;
  sql::CSqlCommand& command = *statement.pCommand();
  WriteCopies(command);
  const std::u16string written = Written(command);
  if (written != u"\x01") {
    sql::CSqlStatus again;
    CSqlStatement reparsed(written, true, &again, options);
    reparsed.nRunLocked();
  }
  // The rewritings the command makes of itself before it runs (mode 2
  // merges sub-queries of FROM): what they give writes text that parses.
  const std::u16string rewritten = Written(*command.Rewrite());
  if (rewritten != u"\x01") {
    sql::CSqlStatus again;
    CSqlStatement reparsed(rewritten, true, &again, options);
    reparsed.nRunLocked();
  }
  sql::CSqlStatus bound;
  command.bBindParameters(sql::CSqlParameterSet(), &bound);
  Written(command);
  return 0;
}
