#pragma once
// Statements parsed and checked against three small tables: T (A, B),
// U (C, D) and V (E), all of 4-byte integers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sql/parser/SqlStatement.h"
#include "sql/library/SqlStatus.h"
#include "sql/tree/names/SqlColumnName.h"
#include "sql/tree/names/SqlDescNameResolver.h"

namespace sqltest {

class ThreeTables : public sql::ISqlTableDescriptions {
 public:
  ThreeTables() {
    m_tables.push_back({u"T", {{u"A", {4, 11, 10, 0, 0, 1}}, {u"B", {4, 11, 10, 0, 0, 1}}}});
    m_tables.push_back({u"U", {{u"C", {4, 11, 10, 0, 0, 1}}, {u"D", {4, 11, 10, 0, 0, 1}}}});
    m_tables.push_back({u"V", {{u"E", {4, 11, 10, 0, 0, 1}}}});
  }
  const sql::SqlTableDescription* pFindTable(const std::u16string& name) override {
    for (const sql::SqlTableDescription& table : m_tables)
      if (sql::bSameSqlName(table.Name, name)) return &table;
    return nullptr;
  }

 private:
  std::vector<sql::SqlTableDescription> m_tables;
};

// A statement with its resolver; bChecked tells whether parse and check passed.
struct CheckedStatement {
  // bUnicode: every text literal of the statement is wide.
  explicit CheckedStatement(const char16_t* text, bool bCheck = true, int32_t nMode = 2, bool bUnicode = false)
      : resolver(&status, tables), statement(text, bUnicode, &status, Options(nMode)) {
    bChecked = (bCheck ? statement.nRunChecked(resolver) : statement.nRunLocked()) == 1 && statement.pCommand();
  }
  static sql::SqlStatementOptions Options(int32_t nMode) {
    sql::SqlStatementOptions options;
    options.nMode = nMode;
    return options;
  }
  template <typename Command>
  Command* pCommand() const {
    return dynamic_cast<Command*>(statement.pCommand());
  }

  sql::CSqlStatus status;
  ThreeTables tables;
  sql::CSqlDescNameResolver resolver;
  CSqlStatement statement;
  bool bChecked = false;
};

}  // namespace sqltest
