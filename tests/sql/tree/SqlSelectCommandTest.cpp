// The SELECT command after parse and check: its own check steps, the lists
// the engine walks (HAVING items, output items, ORDER BY and GROUP BY), its
// UNION members, its display text, and the copies of every command kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sql/tree/commands/SqlDataCommands.h"
#include "sql/tree/commands/SqlSelectCommand.h"
#include "sql/tree/functions/SqlAggregateNode.h"
#include "sql/tree/nodes/SqlCopyMap.h"
#include "sql/tree/predicates/SqlParameterSet.h"
#include "sql/tree/subqueries/SqlSubQueryNodes.h"
#include "sql/tree/views/SqlExprView.h"
#include "tests/sql/parser/SqlTreeShapes.h"
#include "tests/sql/tree/SqlCheckedStatements.h"
#include "tests/sql/tree/SqlNodeTesting.h"

namespace {

using sql::CSqlSelectCommand;
using sqltest::CheckedStatement;
using sqltest::Narrow;

class SqlSelectCommand : public sqltest::MachineBound {};

// The prefix marks a failed write, so partial text cannot pass for the expected SQL, and the
// output still shows how far the writer came.
std::string Sql(sql::CSqlCommand& command) {
  std::u16string text;
  return command.bWriteSQL(text, false) ? Narrow(text) : "unwritten " + Narrow(text);
}

TEST_F(SqlSelectCommand, ClausesAndUnionMembersAreChecked) {
  struct Case {
    const char16_t* text;
    int32_t message;  // 0: passes
    const char16_t* argument;
  };
  const Case cases[] = {
      {u"SELECT A, SUM(B) FROM T GROUP BY A HAVING SUM(B) > 1 ORDER BY A", 0, u""},
      {u"SELECT A FROM T GROUP BY nope", sql::kMsgUnknownColumn, u"nope"},
      {u"SELECT A FROM T GROUP BY A HAVING MAX(nope) > 1", sql::kMsgUnknownColumn, u"nope"},
      {u"SELECT A FROM T ORDER BY nope", sql::kMsgUnknownColumn, u"nope"},
      {u"SELECT A FROM T UNION SELECT nope FROM U", sql::kMsgUnknownColumn, u"nope"},
      {u"SELECT A FROM T UNION SELECT C FROM Missing", sql::kMsgUnknownTable, u"Missing"},
      {u"SELECT A AS x FROM T ORDER BY x", 0, u""},
  };
  for (const Case& c : cases) {
    CheckedStatement checked(c.text);
    // The three checks belong together: the verdict, the last message number, and the argument of
    // the first message, which is the unresolved name as it was spelled. Errors inside a UNION
    // member arrive in the status of the whole statement.
    EXPECT_EQ(checked.bChecked, c.message == 0) << Narrow(c.text);
    EXPECT_EQ(checked.status.nLastMessage(), c.message) << Narrow(c.text);
    EXPECT_EQ(checked.status.First().text, c.argument) << Narrow(c.text);
  }
}

TEST_F(SqlSelectCommand, OrderByKeepsTheFirstItemOfAColumnNumber) {
  // The third item names column 2 again and is dropped, although its direction differs. Two
  // entries remain, and column 2 keeps the ascending order of its first mention.
  CheckedStatement checked(u"SELECT A, B FROM T ORDER BY 2, 1 DESC, 2 DESC");
  ASSERT_TRUE(checked.bChecked);
  auto* select = checked.pCommand<CSqlSelectCommand>();
  ASSERT_NE(select, nullptr);
  ASSERT_EQ(select->OrderBy.size(), 2u);
  // Starts as true so that the false expected after the first call proves the call wrote it.
  bool bDescending = true;
  // Passing true starts the walk and false goes on with it. ORDER BY numbers count from 1, so
  // number 2 leads to SelectItems[1].
  EXPECT_EQ(select->pNextOrderSelectItem(&bDescending, true), &select->SelectItems[1]);
  EXPECT_FALSE(bDescending);
  EXPECT_EQ(select->pNextOrderSelectItem(&bDescending, false), &select->SelectItems[0]);
  EXPECT_TRUE(bDescending);
  // Both entries have been taken by now, so going on gives null.
  EXPECT_EQ(select->pNextOrderItem(false), nullptr);
}

TEST_F(SqlSelectCommand, UnionMembersCountTheSelectItselfFirst) {
  CheckedStatement single(u"SELECT A FROM T");
  auto* alone = single.pCommand<CSqlSelectCommand>();
  ASSERT_NE(alone, nullptr);
  EXPECT_EQ(alone->nGetUnionCount(), 1);
  // Member 0 is the select itself, and an index at or past the count gives null, so a caller can
  // treat a plain select as a union of one.
  EXPECT_EQ(alone->pGetUnionMember(0), alone);
  EXPECT_EQ(alone->pGetUnionMember(1), nullptr);
  EXPECT_FALSE(alone->bIsUnionAll());
  EXPECT_EQ(alone->pGetQueryLists(), alone);

  CheckedStatement chain(u"SELECT A FROM T UNION ALL SELECT C FROM U");
  auto* first = chain.pCommand<CSqlSelectCommand>();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->nGetUnionCount(), 2);
  // UnionMembers leaves out the first select, so member n is found at UnionMembers[n - 1].
  EXPECT_EQ(first->pGetUnionMember(1), first->UnionMembers[0]);
  EXPECT_TRUE(first->bIsUnionAll());
  // An unnamed union answers null and not an empty text, so check the pointer before building a
  // string from it.
  EXPECT_EQ(first->pszGetUnionName(), nullptr);
  first->pszUnionName = u"u1";
  EXPECT_EQ(std::u16string(first->pszGetUnionName()), u"u1");
}

TEST_F(SqlSelectCommand, HavingItemsNameEachItemOrAggregateOnce) {
  // SUM(B) and A each occur twice in the condition, to show that repeats are left out and that
  // entries keep the order of their first appearance.
  CheckedStatement checked(
      u"SELECT A, SUM(B) FROM T GROUP BY A HAVING SUM(B) > 1 AND SUM(B) < 9 AND A > 0 AND MAX(B) > A");
  ASSERT_TRUE(checked.bChecked);
  auto* select = checked.pCommand<CSqlSelectCommand>();
  ASSERT_NE(select, nullptr);
  std::vector<std::string> seen;
  // An entry refers either to a select item through pItem or to an expression through pNode. Items
  // are identified by their distance from the start of SelectItems, which holds only while that
  // vector is not changed.
  for (const sql::SqlListEntry* entry = select->pNextHavingItem(true); entry; entry = select->pNextHavingItem(false))
    seen.push_back(entry->pItem ? "item " + std::to_string(entry->pItem - select->SelectItems.data())
                                : "node " + std::to_string(entry->pNode->nOperator()));
  // SUM(B) is also the second select item, yet it is listed as an aggregate node, 28. The plain
  // column A is listed as item 0, and MAX(B) follows as node 30.
  EXPECT_EQ(seen, (std::vector<std::string>{"node 28", "item 0", "node 30"}));
  EXPECT_TRUE(select->HavingItems.empty()) << "emptied at the end of the walk";

  CheckedStatement plain(u"SELECT A FROM T");
  // Without a HAVING clause both the walk and the view answer null, so neither needs a check for
  // the clause beforehand.
  EXPECT_EQ(plain.pCommand<CSqlSelectCommand>()->pNextHavingItem(true), nullptr);
  EXPECT_EQ(plain.pCommand<CSqlSelectCommand>()->pGetHavingView(), nullptr);
}

TEST_F(SqlSelectCommand, OutputItemsAreSelectItemsThenGroupByThenHavingEntries) {
  CheckedStatement checked(u"SELECT A, B FROM T GROUP BY A, B HAVING MAX(B) > 2");
  ASSERT_TRUE(checked.bChecked);
  auto* select = checked.pCommand<CSqlSelectCommand>();
  ASSERT_NE(select, nullptr);
  std::vector<std::string> seen;
  // Select items are shown by their output name, other entries by the operator code of their node,
  // so the expected list tells the two kinds apart.
  for (const sql::SqlListEntry* entry = select->pNextOutputItem(true); entry; entry = select->pNextOutputItem(false))
    seen.push_back(entry->pItem ? Narrow(entry->pItem->OutputName()) : std::to_string(entry->pNode->nOperator()));
  // A and B come from the select list, the two 47 are the same columns again as GROUP BY nodes,
  // and 30 is MAX(B) from HAVING. Columns already in the select list are not left out of the GROUP
  // BY part.
  EXPECT_EQ(seen, (std::vector<std::string>{"A", "B", "47", "47", "30"}));
  EXPECT_EQ(select->nGetGroupByCount(), 2);
  EXPECT_EQ(select->pNextGroupByItem(true), &select->GroupBy[0]);
  sql::ISqlExprView* view = select->pNextGroupByView(true);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->nGetOperator(), sql::kOpColumn);
  // The view is handed over with a reference that the caller has to release; the leak checker
  // would otherwise report it.
  view->Release();
  sql::ISqlExprView* having = select->pGetHavingView();
  ASSERT_NE(having, nullptr);
  // 13 is the code of the ">" at the top of the HAVING condition; the view stands for the whole
  // condition, not for its aggregate.
  EXPECT_EQ(having->nGetOperator(), 13);
  having->Release();
}

TEST_F(SqlSelectCommand, DisplayFormGoesOnWhereTheSqlFormStops) {
  CheckedStatement checked(u"SELECT DISTINCT A FROM T WHERE A > 1 GROUP BY A HAVING A > 0 ORDER BY 1 LIMIT 5");
  ASSERT_TRUE(checked.bChecked);
  auto* select = checked.pCommand<CSqlSelectCommand>();
  ASSERT_NE(select, nullptr);
  std::u16string shown;
  EXPECT_TRUE(select->WriteText(shown, 0));
  // The display form qualifies the columns in conditions, T.A, but not in the select list, and
  // writes LIMIT 5 with its offset as 0,5.
  EXPECT_EQ(Narrow(shown), "SELECT DISTINCT A \r\nFROM T \r\nWHERE  ( T.A > 1 )\r\nGROUP BY A \r\nHAVING  ( T.A > 0 )"
                           "\r\nORDER BY 1 LIMIT 0,5 ");

  // A HAVING whose sub-query cannot be written.
  auto* unwritable = new sql::CSqlCommand(false, {}, 2, false);
  // Replaces the parsed HAVING by an EXISTS over a bare command that has no SQL text to give,
  // which makes writing fail in the middle of the statement.
  select->SetHaving(new sql::CSqlExistsNode(unwritable, nullptr));
  // The old content must be gone afterwards: bWriteSQL replaces its output even when it fails.
  // What remains is the text up to the failing clause, without ORDER BY and LIMIT.
  std::u16string sql = u"old";
  EXPECT_FALSE(select->bWriteSQL(sql, false));
  EXPECT_EQ(Narrow(sql), "SELECT DISTINCT A \r\nFROM T \r\nWHERE ( A >  1) \r\nGROUP BY A \r\nHAVING ( EXISTS (  )  ) ");
  // Cleared so that the search below cannot find the ORDER BY left over from the first call.
  shown.clear();
  EXPECT_TRUE(select->WriteText(shown, 0));
  EXPECT_NE(Narrow(shown).find("\r\nORDER BY 1 LIMIT 0,5 "), std::string::npos);
}

TEST_F(SqlSelectCommand, ParametersOfEveryClauseAreBound) {
  struct Case {
    const char16_t* text;
    bool bGiven;       // {p} is given the value 5
    // A missing value is not always an error. A condition of WHERE or HAVING that uses it is
    // dropped, so "SUM(B) > {p} AND A > 0" becomes "A > 0", and a clause with no condition left
    // disappears. A select item or a LIMIT cannot be left out, so there binding fails.
    bool bBound;
    int32_t message;
    // Null where binding fails; the text is then not compared.
    const char* written;
  };
  const Case cases[] = {
      {u"SELECT A FROM T GROUP BY A HAVING SUM(B) > {p} AND A > 0", false, true, 0,
       "SELECT A \r\nFROM T \r\nGROUP BY A \r\nHAVING ( A >  0) "},
      {u"SELECT A FROM T GROUP BY A HAVING SUM(B) > {p}", true, true, 0,
       "SELECT A \r\nFROM T \r\nGROUP BY A \r\nHAVING ( SUM( B ) >  5) "},
      {u"SELECT A, {p} FROM T", true, true, 0, "SELECT A ,  5\r\nFROM T "},
      {u"SELECT A, {p} FROM T", false, false, sql::kMsgMissingParameter, nullptr},
      {u"SELECT A FROM T LIMIT {p}", true, true, 0, "SELECT A \r\nFROM T LIMIT 0, 5 "},
      {u"SELECT A FROM T LIMIT {p}", false, false, sql::kMsgMissingParameter, nullptr},
      {u"SELECT A FROM T UNION SELECT C FROM U WHERE C = {p}", true, true, 0,
       "SELECT A \r\nFROM T \r\nUNION\r\nSELECT C \r\nFROM U \r\nWHERE ( C =  5) "},
      {u"SELECT X.C FROM (SELECT C FROM U WHERE C = {p}) X", true, true, 0,
       "SELECT X.C \r\nFROM (SELECT C \r\nFROM U \r\nWHERE ( C =  5) ) X "},
      {u"SELECT X.C FROM (SELECT C FROM U WHERE C = {p}) X", false, true, 0,
       "SELECT X.C \r\nFROM (SELECT C \r\nFROM U ) X "},
  };
  for (const Case& c : cases) {
    // Each case parses its statement anew, because binding changes the command itself: the text
    // written afterwards holds the value, or lacks the condition.
    CheckedStatement checked(c.text);
    ASSERT_TRUE(checked.bChecked) << Narrow(c.text);
    sql::CSqlParameterSet parameters;
    if (c.bGiven) parameters.AddNamed(u"p", sqltest::IntValue(5));
    sql::CSqlStatus status;
    sql::CSqlCommand* command = checked.statement.pCommand();
    EXPECT_EQ(command->bBindParameters(parameters, &status), c.bBound) << Narrow(c.text);
    EXPECT_EQ(status.nLastMessage(), c.message) << Narrow(c.text);
    if (c.written) EXPECT_EQ(Sql(*command), c.written) << Narrow(c.text);
  }
}

TEST_F(SqlSelectCommand, SubQueriesShowTheirTextForm) {
  struct Case {
    const char16_t* text;
    // This form is for display and loses details: "A > ALL (...)" is shown without its ALL, so the
    // text must not be parsed back as the same query.
    const char* shown;  // the WHERE clause's text form
  };
  const Case cases[] = {
      {u"SELECT A FROM T WHERE A IN (SELECT C FROM U)", "(  T.A IN ( SELECT C \r\nFROM U  ) ) "},
      {u"SELECT A FROM T WHERE A NOT IN (SELECT C FROM U)", "(  T.A NOT IN ( SELECT C \r\nFROM U  ) ) "},
      {u"SELECT A FROM T WHERE A > ALL (SELECT C FROM U)", "(  T.A > ( SELECT C \r\nFROM U  ) ) "},
      {u"SELECT A FROM T WHERE EXISTS (SELECT C FROM U)", "( EXISTS ( SELECT C \r\nFROM U  ) ) "},
      {u"SELECT A FROM T WHERE A = (SELECT MAX(C) FROM U)", " ( T.A = ( SELECT MAX( C ) \r\nFROM U  )  )"},
  };
  for (const Case& c : cases) {
    CheckedStatement checked(c.text);
    ASSERT_TRUE(checked.bChecked) << Narrow(c.text);
    std::u16string shown;
    checked.pCommand<CSqlSelectCommand>()->WriteText(shown, 0);
    const std::string text = Narrow(shown);
    // Skips the six characters of "WHERE ". No statement here has a clause after WHERE, so the
    // rest of the text is the whole condition.
    EXPECT_EQ(text.substr(text.find("WHERE ") + 6), c.shown) << Narrow(c.text);
  }
}

TEST_F(SqlSelectCommand, FullTextMatchShowsItsTextForm) {
  const struct {
    const char16_t* text;
    const char* shown;  // the WHERE clause's text form
  } cases[] = {
      {u"SELECT A FROM T WHERE MATCH (A, B) AGAINST ('x')", "MATCH (A , B ) AGAINST ( 'x' )"},
      {u"SELECT A FROM T WHERE MATCH (A) AGAINST ALL ('y')", "MATCH (A ) AGAINST ALL ( 'y' )"},
  };
  for (const auto& c : cases) {
    CheckedStatement checked(c.text);
    ASSERT_TRUE(checked.bChecked) << Narrow(c.text);
    std::u16string shown;
    checked.pCommand<CSqlSelectCommand>()->WriteText(shown, 0);
    const std::string text = Narrow(shown);
    // Only the predicate is searched for, so the text around it may vary. Unlike the comparison
    // with ALL above, the full-text form keeps its ALL.
    EXPECT_NE(text.find(c.shown), std::string::npos) << text;
  }
}

// A sub-query used as a value has the type and size of the item it selects,
// and must select exactly one; EXISTS and the comparisons are truth values.
TEST_F(SqlSelectCommand, SubQueriesHaveTheTypeOfWhatTheyGive) {
  struct Case {
    const char16_t* text;
    // An itemType of 0 is a marker: the expected type and size are then read from the item the
    // sub-query selects instead of from this table.
    int32_t itemType, displaySize;  // of the sub-query node under WHERE
  };
  const Case cases[] = {
      {u"SELECT A FROM T WHERE A = (SELECT C FROM U)", 4, 11},
      {u"SELECT A FROM T WHERE A = (SELECT C + 1.5 FROM U)", 0, 0},  // the expression's own, below
      {u"SELECT A FROM T WHERE EXISTS (SELECT C FROM U)", 37, 4},
      {u"SELECT A FROM T WHERE A IN (SELECT C FROM U)", 37, 4},
      {u"SELECT A FROM T WHERE A > ALL (SELECT C FROM U)", 37, 4},
  };
  for (const Case& c : cases) {
    CheckedStatement checked(c.text);
    ASSERT_TRUE(checked.bChecked) << Narrow(c.text);
    sql::CSqlQueryNode* where = checked.pCommand<CSqlSelectCommand>()->pWhere();
    ASSERT_NE(where, nullptr);
    // EXISTS, IN and the ALL comparison are themselves the node under WHERE. With "=" the
    // sub-query is the right operand of an ordinary comparison, so it has to be fetched from
    // there.
    sql::CSqlQueryNode* node = where->nOperator() == sql::kOpSubQuery ? where : where->pRight();
    // This check is what makes the static_cast on the next line valid.
    ASSERT_NE(dynamic_cast<sql::CSqlSubQueryNode*>(node), nullptr) << Narrow(c.text);
    auto* sub = static_cast<sql::CSqlSubQueryNode*>(node);
    auto* query = dynamic_cast<sql::CSqlQueryCommand*>(sub->pSubStatement());
    sql::CSqlQueryNode* item = query ? query->SelectItems.front().pNode : nullptr;
    EXPECT_EQ(node->GetItemType(), item && c.itemType == 0 ? item->GetItemType() : c.itemType) << Narrow(c.text);
    EXPECT_EQ(node->GetDisplaySize(true), item && c.itemType == 0 ? item->GetDisplaySize(true) : c.displaySize)
        << Narrow(c.text);
    // Without this, the marker case would also pass if the sub-query and its item both had type 0.
    if (item && c.itemType == 0) EXPECT_NE(node->GetItemType(), 0) << Narrow(c.text);
  }
  CheckedStatement two(u"SELECT A FROM T WHERE A = (SELECT C, D FROM U)");
  EXPECT_FALSE(two.bChecked);
  EXPECT_EQ(two.status.nLastMessage(), sql::kMsgSubqueryColumns);
  EXPECT_GT(two.status.First().firstColumn, 0);
}

// Copies of each kind of command outlive the statement they came from and
// write the same SQL text.
TEST_F(SqlSelectCommand, CopiesOutliveTheirStatementAndWriteTheSameText) {
  const char16_t* texts[] = {
      u"SELECT DISTINCT TOP 3 A, SUM(B) AS s FROM T t1 INNER JOIN U ON t1.A = U.C, (SELECT E FROM V) w "
      u"WHERE A IN (SELECT C FROM U) GROUP BY A HAVING SUM(B) > 1 UNION SELECT C, D FROM U ORDER BY 1 DESC",
      u"SELECT A FROM T LIMIT 2 OFFSET 1",
      u"UPDATE T SET A = 1, B = A + 2 WHERE A = 3",
      u"DELETE FROM T WHERE A = 1",
      u"INSERT INTO T SELECT C, D FROM U",
  };
  for (const char16_t* text : texts) {
    // Both ways of copying are tried on a freshly parsed statement: pDuplicate, which works with a
    // copy map, and pCreateFrom, which needs none.
    for (const bool bCreateFrom : {false, true}) {
      std::string written;
      sql::CSqlCommand* copy = nullptr;
      {
        CheckedStatement checked(text);
        ASSERT_TRUE(checked.bChecked) << Narrow(text);
        sql::CSqlCommand* original = checked.statement.pCommand();
        // Taken now, because the original no longer exists when the texts are compared.
        written = Sql(*original);
        // The map ends with this block too, so a finished copy must not depend on it.
        sql::CSqlCopyMap map;
        copy = bCreateFrom ? original->pCreateFrom() : original->pDuplicate(map);
        ASSERT_NE(copy, nullptr) << Narrow(text);
        // This reference keeps the copy alive beyond the block and is paired with the Release
        // after the comparison.
        copy->AddRef();
        EXPECT_EQ(copy->nGetKind(), original->nGetKind());
        auto* query = dynamic_cast<sql::CSqlQueryCommand*>(copy);
        ASSERT_NE(query, nullptr);
        // The condition must be a different node, not one shared with the original. Statements
        // without WHERE have nothing to compare here.
        if (query->pWhere()) EXPECT_NE(query->pWhere(), dynamic_cast<sql::CSqlFilteredCommand*>(original)->pWhere());
      }
      // The statement is destroyed by now, so a copy that still pointed into it would fail here or
      // under a memory checker.
      EXPECT_EQ(Sql(*copy), written) << Narrow(text) << (bCreateFrom ? " (created from)" : " (duplicated)");
      copy->Release();
    }
  }
}

TEST_F(SqlSelectCommand, InsertCopiesTakeTheirValuesOnlyWhenCreatedFrom) {
  CheckedStatement checked(u"INSERT INTO T (A, B) VALUES (1, DEFAULT), (2, 3)");
  ASSERT_TRUE(checked.bChecked);
  auto* insert = checked.pCommand<sql::CSqlInsertCommand>();
  ASSERT_NE(insert, nullptr);
  auto* created = dynamic_cast<sql::CSqlInsertCommand*>(insert->pCreateFrom());
  ASSERT_NE(created, nullptr);
  created->AddRef();
  EXPECT_EQ(Sql(*created), Sql(*insert));
  // The rows are kept as one flat list: two rows of two columns make four values, including the
  // one for DEFAULT.
  EXPECT_EQ(created->Values.size(), 4u);
  // The copy points to the same value nodes as the original, so changing such a node in place
  // would affect both commands.
  EXPECT_EQ(created->Values[0].pNode, insert->Values[0].pNode) << "the values are shared";
  created->Release();

  sql::CSqlCopyMap map;
  sql::CSqlCommand* duplicate = insert->pDuplicate(map);
  ASSERT_NE(duplicate, nullptr);
  duplicate->AddRef();
  EXPECT_EQ(duplicate->nGetKind(), sql::kCommandInsert);
  // The list itself exists but is empty. A duplicate of INSERT ... VALUES therefore cannot stand
  // in for the original where its rows matter.
  EXPECT_TRUE(duplicate->pGetValueList()->empty()) << "a duplicate copies the query level only";
  duplicate->Release();
}

TEST_F(SqlSelectCommand, ValuesAndAssignmentsAreWalkedInOrder) {
  CheckedStatement insert(u"INSERT INTO T (A, B) VALUES (1, DEFAULT), (2, 3)");
  ASSERT_TRUE(insert.bChecked);
  sql::ISqlQueryLists* values = insert.statement.pCommand()->pGetQueryLists();
  std::vector<bool> defaults;
  // The walk runs through the rows one after another without marking where a row ends. DEFAULT is
  // an entry with a null pNode, so test the node before using it.
  for (const sql::SqlInsertValue* value = values->pNextValue(true); value; value = values->pNextValue(false))
    defaults.push_back(value->pNode == nullptr);
  EXPECT_EQ(defaults, (std::vector<bool>{false, true, false, false}));
  // An INSERT with VALUES has no source command and answers null; the INSERT ... SELECT below
  // answers with its SELECT.
  EXPECT_EQ(insert.statement.pCommand()->pGetSourceCommand(), nullptr);

  CheckedStatement select(u"INSERT INTO T SELECT C, D FROM U");
  ASSERT_TRUE(select.bChecked);
  auto* source = select.statement.pCommand()->pGetSourceCommand();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->nGetKind(), sql::kCommandSelect);

  CheckedStatement update(u"UPDATE T SET A = 1, B = 2");
  ASSERT_TRUE(update.bChecked);
  sql::ISqlQueryLists* assignments = update.statement.pCommand()->pGetQueryLists();
  std::vector<std::string> columns;
  for (const sql::SqlAssignment* assignment = assignments->pNextAssignment(true); assignment;
       assignment = assignments->pNextAssignment(false))
    columns.push_back(Narrow(assignment->Column->Name()));
  EXPECT_EQ(columns, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(update.statement.pCommand()->pGetAssignmentList()->size(), 2u);
  // An UPDATE has no value list at all and gives null, whereas the duplicated INSERT above gives
  // an empty list. Callers have to tell the two apart.
  EXPECT_EQ(update.statement.pCommand()->pGetValueList(), nullptr);
}

}  // namespace
