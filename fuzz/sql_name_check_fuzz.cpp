// SQL texts parsed and their names checked against two table descriptions,
// in the execution mode the first byte gives: every input ends with a
// result, a refused one with a message, and everything the parse and the
// check made is given back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/text/Utf8.h"
#include "sql/parser/SqlStatement.h"
#include "sql/tree/names/SqlColumnName.h"
#include "sql/tree/names/SqlDescNameResolver.h"

namespace {

class FuzzTables : public sql::ISqlTableDescriptions {
 public:
  FuzzTables() {
    m_tables.push_back({u"T1", {{u"A", {4, 11, 10, 0, 0, 1}}, {u"B", {39, 30, 0, 0, 0, 3}}}});
    m_tables.push_back({u"T2", {{u"A", {4, 11, 10, 0, 0, 1}}, {u"C", {6, 8, 0, 0, 0, 1}}}});
  }
  const sql::SqlTableDescription* pFindTable(const std::u16string& name) override {
    for (const sql::SqlTableDescription& table : m_tables)
      if (sql::bSameSqlName(table.Name, name)) return &table;
    return nullptr;
  }

 private:
  std::vector<sql::SqlTableDescription> m_tables;
};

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
  if (statement.nRunChecked(resolver) == 0 && !status.bHasMessage()) __builtin_trap();  // refused without a message
  return 0;
}
