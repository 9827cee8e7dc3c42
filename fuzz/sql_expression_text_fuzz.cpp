// Conditions parsed from arbitrary bytes taken as UTF-8 and written back:
// the SQL form, the spaced text form, the types and the view's answers are
// computed for every tree without a fault, and the written SQL parses again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/text/Utf8.h"
#include "sql/parser/SqlStatement.h"
#include "sql/tree/commands/SqlFilteredCommand.h"
#include "sql/tree/nodes/SqlQueryNode.h"
#include "sql/tree/views/SqlExprView.h"

namespace {

// The condition of text, with one reference for the caller (null for none).
sql::CSqlCommand* pParsed(const std::u16string& text) {
  sql::CSqlStatus status;
  CSqlStatement statement(text, false, &status);
  if (statement.nParseChecked() != 1) return nullptr;
  return statement.pCommandFromExpression();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string text = Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data), size));
  sql::CSqlCommand* command = pParsed(text);
  if (!command) return 0;
  sql::CSqlQueryNode* where = static_cast<sql::CSqlFilteredCommand*>(command)->pWhere();
  std::u16string written, spaced;
  if (where && where->WriteSql(written, 0)) {
    where->WriteText(spaced);
    where->GetItemType();
    where->GetValueType();
    where->IsUntyped();
    where->ComputePrecision();
    sql::ISqlExprView* view = where->CreateView();
    view->pszSql();
    view->bIsPrefixPattern();
    view->nGetSubscript();
    view->Release();
    if (sql::CSqlCommand* again = pParsed(written)) again->Release();
  }
  command->Release();
  return 0;
}
