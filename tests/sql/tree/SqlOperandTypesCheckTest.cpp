// The check of a statement refuses an arithmetic operator applied to
// operands whose types the machine cannot combine, naming the operator and
// both item types; the same operands elsewhere pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sql/parser/SqlStatement.h"
#include "sql/library/SqlStatus.h"
#include "sql/tree/names/SqlDescNameResolver.h"
#include "sql/tree/names/SqlColumnName.h"
#include "tests/sql/parser/SqlTreeShapes.h"
#include "tests/sql/tree/SqlNodeTesting.h"

namespace {

using sqltest::Narrow;

// One table M: a 4-byte integer N, a text S, a date D and a binary B.
class MixedTable : public sql::ISqlTableDescriptions {
 public:
  const sql::SqlTableDescription* pFindTable(const std::u16string& name) override {
    return sql::bSameSqlName(name, m_table.Name) ? &m_table : nullptr;
  }

 private:
  sql::SqlTableDescription m_table{
      u"M",
      {{u"N", {4, 11, 10, 0, 0, 1}},
       {u"S", {2, 20, 0, 0, 0, 1}},
       {u"D", {34, 8, 0, 0, 0, 1}},
       {u"B", {28, 8, 0, 0, 0, 1}}}};
};

class SqlOperandTypesCheck : public sqltest::MachineBound {};

TEST_F(SqlOperandTypesCheck, ArithmeticOverTypesThatDoNotCombineIsRefused) {
  struct Case {
    const char16_t* text;
    const char16_t* op;  // null: the check passes
  };
  const Case cases[] = {
      {u"SELECT N + 1, N * N, N / 2, N - 1 FROM M", nullptr},
      {u"SELECT S + N FROM M", nullptr},
      {u"SELECT N FROM M WHERE B = B", nullptr},
      {u"SELECT N FROM M WHERE {p} - B > 0", nullptr},
      {u"SELECT B - N FROM M", u"-"},
      {u"SELECT N FROM M WHERE N * B > 1", u"*"},
      {u"SELECT N FROM M ORDER BY B / B", u"/"},
  };
  for (const Case& c : cases) {
    sql::CSqlStatus status;
    MixedTable tables;
    sql::CSqlDescNameResolver resolver(&status, tables);
    CSqlStatement statement(c.text, false, &status, sql::SqlStatementOptions{});
    const int32_t answer = statement.nRunChecked(resolver);
    EXPECT_EQ(answer == 1, c.op == nullptr) << Narrow(c.text);
    EXPECT_EQ(status.nLastMessage(), c.op ? sql::kMsgIncompatibleTypes : 0) << Narrow(c.text);
    if (c.op) {
      EXPECT_EQ(Narrow(status.First().text), Narrow(c.op)) << Narrow(c.text);
      EXPECT_EQ(status.First().moreTexts.size(), 2u) << Narrow(c.text);
    }
  }
}

TEST_F(SqlOperandTypesCheck, MessagePointsAtTheWholeOperation) {
  sql::CSqlStatus status;
  MixedTable tables;
  sql::CSqlDescNameResolver resolver(&status, tables);
  CSqlStatement statement(u"SELECT N, B - N FROM M", false, &status, sql::SqlStatementOptions{});
  EXPECT_NE(statement.nRunChecked(resolver), 1);
  ASSERT_EQ(status.nLastMessage(), sql::kMsgIncompatibleTypes);
  EXPECT_EQ(status.First().firstColumn, 10);
  EXPECT_EQ(status.First().lastColumn, 14);
}

}  // namespace
