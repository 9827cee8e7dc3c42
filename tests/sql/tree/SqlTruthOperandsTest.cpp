// The operands of AND, OR, XOR and NOT are conditions: predicates or other
// conditions. A bare literal or name there (NULL, 0, TRUE) is refused by the
// parser as a syntax error where it stops; the predicate forms pass parse and
// the check against a described table.
#include <gtest/gtest.h>

#include <string>

#include "sql/library/SqlStatus.h"
#include "tests/sql/parser/SqlTreeShapes.h"
#include "tests/sql/tree/SqlCheckedStatements.h"
#include "tests/sql/tree/SqlNodeTesting.h"

namespace {

using sqltest::Narrow;

class SqlTruthOperands : public sqltest::MachineBound {};

TEST_F(SqlTruthOperands, OnlyConditionsAreOperandsOfLogicalOperators) {
  struct Case {
    const char16_t* condition;
    int32_t errorColumn;  // 0: accepted
  };
  // Columns count from 0; "SELECT A FROM T WHERE " takes 0 to 21.
  const Case cases[] = {
      {u"A = 1 AND NOT NULL", 40},  // the end of the text, where a comparator was due
      {u"A = 1 AND NOT 0", 37},
      {u"TRUE AND NULL", 27},  // TRUE is a name, so AND cannot follow it
      {u"2 XOR 1", 24},
      {u"A = 1 OR 1", 32},
      {u"A = 1 AND NOT B IS NULL", 0},
      {u"A = 1 AND NOT (B = 0)", 0},
      {u"A IS NULL XOR B = 1", 0},
      {u"NOT A = 1 OR B <> 2", 0},
  };
  for (const Case& c : cases) {
    const std::u16string text = u"SELECT A FROM T WHERE " + std::u16string(c.condition);
    sqltest::CheckedStatement parsed(text.c_str(), false);
    EXPECT_EQ(parsed.bChecked, c.errorColumn == 0) << Narrow(c.condition);
    if (c.errorColumn) {
      EXPECT_EQ(parsed.status.nLastMessage(), sql::kMsgSyntaxError) << Narrow(c.condition);
      EXPECT_EQ(parsed.status.First().firstColumn, c.errorColumn) << Narrow(c.condition);
      continue;
    }
    sqltest::CheckedStatement checked(text.c_str());
    EXPECT_TRUE(checked.bChecked) << Narrow(c.condition) << " message " << checked.status.nLastMessage();
  }
}

}  // namespace
