// The walk over the ON conditions of a SELECT's join trees.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../tree/SqlNodeTesting.h"
#include "sql/parser/SqlStatement.h"
#include "sql/library/SqlStatus.h"
#include "sql/tree/commands/SqlQueryCommand.h"
#include "sql/tree/views/SqlExprView.h"

namespace {

class JoinConditionListTest : public sqltest::MachineBound {
 protected:
  // The SQL of each join's condition in walk order ("-" for none).
  std::vector<std::string> Walk(const char16_t* text) {
    sql::CSqlStatus status;
    CSqlStatement statement(text, true, &status);
    EXPECT_EQ(statement.nRunLocked(), 1);
    auto* select = dynamic_cast<sql::CSqlQueryCommand*>(statement.pCommand());
    std::vector<std::string> walked;
    if (!select) return walked;
    // The first call starts the walk and the later ones go on from there. A null view can mean a
    // join without a condition or the end, so the loop cannot stop on it: it makes a fixed number
    // of calls, 5 for one tree, and the "-" entries at the end are cut off.
    bool bRestart = true;
    for (size_t i = 0; i <= select->JoinTrees.size() * 4; ++i, bRestart = false) {
      sql::ISqlExprView* view = select->pNextJoinCondition(bRestart);
      if (!view) {
        walked.push_back("-");
        continue;
      }
      // Each UTF-16 unit is narrowed to one char, which is right for ASCII only. The text is
      // copied before the view that gave it is released.
      const char16_t* sql = view->pszSql();
      walked.emplace_back(sql, sql + std::char_traits<char16_t>::length(sql));
      view->Release();
    }
    while (!walked.empty() && walked.back() == "-") walked.pop_back();
    return walked;
  }
};

TEST_F(JoinConditionListTest, EveryJoinFromTheRootDown) {
  const std::vector<std::string> walked =
      Walk(u"SELECT * FROM a JOIN b ON a.x = b.x LEFT JOIN c ON b.y = c.y CROSS JOIN d");
  ASSERT_EQ(walked.size(), 3u);
  EXPECT_EQ(walked[0], "-") << "the CROSS join at the root has no condition";
  EXPECT_NE(walked[1].find("c.y"), std::string::npos);
  EXPECT_NE(walked[2].find("a.x"), std::string::npos);
  // Tables joined by a comma have no ON condition, so the walk yields nulls alone and the trimmed
  // list is empty.
  EXPECT_TRUE(Walk(u"SELECT * FROM a, b WHERE a.x = b.x").empty());
}

}  // namespace
