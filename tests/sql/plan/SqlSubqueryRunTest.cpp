// Sub-query expressions run ahead of their query over a cursor of the
// engine: IN, ANY, ALL and EXISTS against the rows, the value of a scalar
// sub-query (one row at most), when the cursor runs again, copies that
// share it, and every reference given back.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "../tree/SqlNodeTesting.h"
#include "EngineDouble.h"
#include "sql/library/SqlInternalError.h"
#include "sql/library/ValueOperations.h"
#include "sql/parser/SqlStatement.h"
#include "sql/library/SqlStatus.h"
#include "sql/tree/commands/SqlQueryCommand.h"
#include "sql/tree/nodes/SqlCopyMap.h"
#include "sql/tree/subqueries/SqlSubQueryNodes.h"

namespace {

using Rows = std::vector<std::optional<int32_t>>;

// The rows of one column "B", integers or else texts; counted, and it
// counts its runs.
class RowsCursor : public sql::ISqlCursor, public sql::ISqlCursorColumn {
 public:
  // The count is only kept, never acted on: the cursor is a plain member of the engine, so
  // reaching zero deletes nothing. The number left over is what TearDown compares with the
  // engine's own 1.
  void AddRef() noexcept override { ++nRefs; }
  int32_t Release() noexcept override { return --nRefs; }
  // The cursor serves as its own column and hands itself out without counting a reference. A name
  // other than "B" gives null.
  sql::ISqlCursorColumn* pColumn(const std::u16string& name) override { return name == u"B" ? this : nullptr; }
  void First(int32_t) override { Move(0); }
  void Next(int32_t) override { Move(m_at + 1); }
  void NextSecond(int32_t) override { Move(m_at + 1); }
  // Scans from the first row and stops at the first equal one, so of the rows 2, 2 it finds the
  // first. Null rows are passed over, and a comparison counts only when its status is below 100.
  // Without a match the position ends past the last row, which makes bFound false and bAtEnd true.
  // It searches rows, not texts.
  void Seek(int32_t, const CTypedValue& value) override {
    for (size_t i = 0; i < rows.size(); ++i) {
      bool bEqual = false;
      if (rows[i] && sql::nSqlEqual(sqltest::IntValue(*rows[i]), value, &bEqual) < 100 && bEqual) return Move(i);
    }
    Move(rows.size());
  }
  void EndSeek(int32_t) override {}
  bool bAtEnd() override { return m_at >= nRows(); }
  bool bFound() override { return m_bFound; }
  // Running is counted but does not rewind: the position stays where it was until First, Next or
  // Seek moves it.
  void Run() override { ++nRuns; }
  bool bCanRun() override { return true; }
  uint32_t nValueType() override { return kTypeInt32; }
  // The position must be on a row, as there is no range check here. A null row is written as the
  // integer 0 first and marked null afterwards; in the other order the assignment would replace
  // the marked value.
  void ReadValue(CTypedValue& out) override {
    if (!texts.empty()) return out.SetString(texts[m_at]);
    out = sqltest::IntValue(rows[m_at].value_or(0));
    if (!rows[m_at]) out.SetMarkerBits(kTypeNullBit);
  }
  int32_t nKey() override { return 1; }

  Rows rows;
  std::vector<const char16_t*> texts;  // in place of rows when given
  int32_t nRefs = 1;  // the engine's own
  int32_t nRuns = 0;

 private:
  // An empty texts falls back to the size of rows, so a test that wants no texts at all has to
  // empty rows too.
  size_t nRows() const { return texts.empty() ? rows.size() : texts.size(); }
  // The one place that changes the position, which keeps m_bFound in step with it. With three
  // rows, Move(2) is found and Move(3) is the end.
  void Move(size_t at) {
    m_at = at;
    m_bFound = at < nRows();
  }
  size_t m_at = 0;
  bool m_bFound = false;
};

// Hands the same cursor to each sub-query that asks and records the request, so tests set rows
// before a run and afterwards read the names, flags and reference count.
class CursorEngine : public sqltest::FakeEngine {
 public:
  sql::ISqlCursor* pBuildSubqueryCursor(const std::u16string& name, const std::u16string& text, uint32_t flags,
                                        void*, sql::CSqlCommand*, uint8_t options) override {
    char line[128];
    // The name is cut to 12 characters because its tail differs between sub-queries, which would
    // make the logged line impossible to compare. The full name goes into names.
    std::snprintf(line, sizeof line, "cursor %s '%s' 0x%x 0x%x", sqltest::LogText(name.substr(0, 12)).c_str(),
                  sqltest::LogText(text).c_str(), flags, options);
    log.push_back(line);
    names.push_back(name);
    // This reference belongs to the caller. The node that receives the cursor has to release it,
    // or TearDown finds more than 1.
    cursor.AddRef();
    return &cursor;
  }
  RowsCursor cursor;
  std::vector<std::u16string> names;
};

class SubqueryRunTest : public sqltest::MachineBound {
 protected:
  // The one sub-query expression of the statement, its cursor built.
  sql::CSqlSubQueryNode* Run(const char16_t* text, Rows rows) {
    // Parses the text and hands out the cursor in one step. The node returned belongs to
    // m_statement, so it is gone after m_statement.reset() or the next Run. A statement with no
    // sub-query expression, or with more than one, gives null, which callers assert against.
    m_statement = std::make_unique<CSqlStatement>(text, true, &m_status, sql::SqlStatementOptions{});
    EXPECT_EQ(m_statement->nRunLocked(), 1) << sqltest::LogText(text);
    select = dynamic_cast<sql::CSqlQueryCommand*>(m_statement->pCommand());
    if (!select || select->SubqueryNodes.size() != 1) return nullptr;
    // The rows go in before the sub-queries run, so the node never sees those of an earlier case.
    engine.cursor.rows = std::move(rows);
    select->RunSubqueries(nullptr, 0x20, engine);
    return select->SubqueryNodes[0];
  }
  // Evaluates the node and reduces the value to 1 for true, 0 for false and -1 for unknown.
  static int Truth(sql::CSqlQueryNode& node) {
    CTypedValue out;
    node.Evaluate(out, 0);
    return sqltest::TruthOf(out);
  }
  void TearDown() override {
    // The nodes of the statement hold references to the cursor, so the statement must go before
    // the count is read.
    m_statement.reset();
    EXPECT_EQ(engine.cursor.nRefs, 1) << "every node gave its cursor back";
  }

  sql::CSqlStatus m_status;
  CursorEngine engine;
  std::unique_ptr<CSqlStatement> m_statement;
  sql::CSqlQueryCommand* select = nullptr;
};

TEST_F(SubqueryRunTest, QuantifiedComparisonsAgainstTheRows) {
  const Rows none{}, oneTwoThree{1, 2, 3}, twos{2, 2}, withNull{1, std::nullopt};
  // Each row is a condition, the rows of the sub-query and the truth expected. Without rows the
  // operators differ: = ALL and <> ALL are true, < ALL is false, and ANY is false. For 2 <> ANY,
  // the rows 2, 2 give 0 as no row differs, while 1, 2, 3 give 1 through the row 1.
  struct Case {
    const char16_t* condition;
    Rows rows;
    int expected;
  } cases[] = {
      {u"2 IN (SELECT B FROM U)", oneTwoThree, 1},
      {u"2 NOT IN (SELECT B FROM U)", oneTwoThree, 0},
      {u"5 IN (SELECT B FROM U)", oneTwoThree, 0},
      {u"5 NOT IN (SELECT B FROM U)", oneTwoThree, 1},
      {u"2 = ANY (SELECT B FROM U)", none, 0},
      {u"2 = ALL (SELECT B FROM U)", none, 1},
      {u"2 = ALL (SELECT B FROM U)", twos, 1},
      {u"2 = ALL (SELECT B FROM U)", oneTwoThree, 0},
      {u"2 <> ALL (SELECT B FROM U)", none, 1},
      {u"2 <> ANY (SELECT B FROM U)", twos, 0},
      {u"2 <> ANY (SELECT B FROM U)", oneTwoThree, 1},
      {u"2 <> ANY (SELECT B FROM U)", none, 0},
      {u"2 < ANY (SELECT B FROM U)", oneTwoThree, 1},
      {u"3 < ANY (SELECT B FROM U)", oneTwoThree, 0},
      {u"3 <= ANY (SELECT B FROM U)", oneTwoThree, 1},
      {u"0 < ALL (SELECT B FROM U)", oneTwoThree, 1},
      {u"1 < ALL (SELECT B FROM U)", oneTwoThree, 0},
      {u"1 <= ALL (SELECT B FROM U)", oneTwoThree, 1},
      {u"2 < ALL (SELECT B FROM U)", none, 0},
      {u"2 > SOME (SELECT B FROM U)", oneTwoThree, 1},
      {u"1 > ANY (SELECT B FROM U)", oneTwoThree, 0},
      {u"1 >= ANY (SELECT B FROM U)", oneTwoThree, 1},
      {u"4 > ALL (SELECT B FROM U)", oneTwoThree, 1},
      {u"3 > ALL (SELECT B FROM U)", oneTwoThree, 0},
      {u"3 >= ALL (SELECT B FROM U)", oneTwoThree, 1},
      {u"2 < ANY (SELECT B FROM U)", withNull, 0},  // the null row answers nothing
  };
  for (const Case& c : cases) {
    std::u16string text = u"SELECT A FROM T WHERE ";
    text += c.condition;
    sql::CSqlSubQueryNode* node = Run(text.c_str(), c.rows);
    ASSERT_NE(node, nullptr) << sqltest::LogText(c.condition);
    EXPECT_EQ(Truth(*node), c.expected) << sqltest::LogText(c.condition);
    // Destroys the old statement before the next Run. Assignment alone would construct the new one
    // while the old still held its cursor reference.
    m_statement.reset();
  }
}

// NOT over a comparison with the rows asks the opposite question: the
// negated operator with the other quantifier, written back so.
TEST_F(SubqueryRunTest, NegatedQuantifiedComparisonsGiveTheOppositeAnswer) {
  // For example, 4 > ALL over 1, 2, 3 is true; negated it becomes 4 <= ANY, which no row
  // satisfies, so 0. 2 = ALL is false because of 1 and 3, and its opposite 2 <> ANY is true for
  // the same rows.
  struct Case {
    const char16_t* condition;
    int negated;  // over the rows 1, 2, 3
    const char* written;
  } cases[] = {
      {u"2 IN (SELECT B FROM U)", 0, " NOT IN "},
      {u"5 NOT IN (SELECT B FROM U)", 0, " IN "},
      {u"2 = ALL (SELECT B FROM U)", 1, "<> ANY "},
      {u"3 < ANY (SELECT B FROM U)", 1, ">= ALL "},
      {u"4 > ALL (SELECT B FROM U)", 0, "<= ANY "},
      {u"1 >= ANY (SELECT B FROM U)", 0, "< ALL "},
  };
  for (const Case& c : cases) {
    std::u16string text = u"SELECT A FROM T WHERE ";
    text += c.condition;
    sql::CSqlSubQueryNode* node = Run(text.c_str(), Rows{1, 2, 3});
    ASSERT_NE(node, nullptr) << sqltest::LogText(c.condition);
    // The node is changed in place after its cursor was handed out, so the new question is
    // answered from the same rows without running the sub-queries again.
    node->Negate(0, 0);
    EXPECT_EQ(Truth(*node), c.negated) << sqltest::LogText(c.condition);
    std::u16string sql;
    ASSERT_TRUE(node->WriteSql(sql, 0));
    EXPECT_NE(sqltest::LogText(sql).find(c.written), std::string::npos) << sqltest::LogText(sql);
    m_statement.reset();
  }
  sql::CSqlSubQueryNode* parsed = Run(u"SELECT A FROM T WHERE 2 IN (SELECT B FROM U)", {});
  ASSERT_NE(parsed, nullptr);
  CTypedValue abc;
  abc.SetString(u"abc");
  // Builds the node by hand over the parsed sub-statement, with select as its owner. The parsed
  // statement has to outlive it, since both pointers lead into that statement.
  sqltest::Held fuzzy(
      new sql::CSqlQuantifiedNode(new sql::CSqlLiteralNode(abc), 19, false, false, parsed->pSubStatement(), select));
  engine.cursor.texts = {u"xyz", u"abc"};
  // Two placeholder rows keep rows as long as texts; the values read come from texts.
  engine.cursor.rows.assign(2, 0);
  // Run handed out cursors before this node existed, so the sub-queries run once more to give it
  // one.
  select->RunSubqueries(nullptr, 0, engine);
  fuzzy->Negate(0, 0);
  EXPECT_EQ(Truth(*fuzzy), 0) << "NOT ~= ANY over a matching row";
  std::u16string sql;
  ASSERT_TRUE(fuzzy->WriteSql(sql, 0));
  // This operator is negated by wrapping, not by an opposite operator. rfind with position 0
  // matches only at the very start of the text.
  EXPECT_EQ(sqltest::LogText(sql).rfind("NOT ( ", 0), 0u) << sqltest::LogText(sql);
  engine.cursor.texts.clear();
}

TEST_F(SubqueryRunTest, AlmostAndLooseEqualityScanTheRows) {
  using Texts = std::vector<const char16_t*>;
  // Operator 19 with ALL over no rows is false, where = ALL over none is true. Operator 21 accepts
  // "ABC" for "abc". Over "abc", "xyz" operator 19 holds for ANY but not for ALL, as the second
  // text fails.
  struct Case {
    int32_t op;
    bool bAll;
    Texts texts;
    int expected;
  } cases[] = {
      {19, false, {u"xyz", u"abc"}, 1}, {19, false, {}, 0},          {19, true, {u"abc", u"abc"}, 1},
      {19, true, {u"abc", u"xyz"}, 0},  {19, true, {}, 0},           {21, false, {u"xyz", u"ABC"}, 1},
      {21, true, {u"ABC", u"abc"}, 1},  {21, false, {u"xyz"}, 0},    {19, false, {u"xyz"}, 0},
  };
  for (const Case& c : cases) {
    // The parsed IN expression only supplies a sub-statement and an owner for the node made below;
    // its own answer is not looked at.
    sql::CSqlSubQueryNode* parsed = Run(u"SELECT A FROM T WHERE 2 IN (SELECT B FROM U)", {});
    ASSERT_NE(parsed, nullptr);
    CTypedValue abc;
    abc.SetString(u"abc");
    sqltest::Held node(new sql::CSqlQuantifiedNode(new sql::CSqlLiteralNode(abc), c.op, c.bAll, false,
                                                   parsed->pSubStatement(), select));
    engine.cursor.texts = c.texts;
    // Needed above all for the cases without texts: the cursor then counts rows, which must be
    // empty as well.
    engine.cursor.rows.assign(c.texts.size(), 0);
    select->RunSubqueries(nullptr, 0, engine);
    EXPECT_EQ(Truth(*node), c.expected) << c.op << (c.bAll ? " ALL" : " ANY") << " over " << c.texts.size();
    m_statement.reset();
  }
  engine.cursor.texts.clear();
}

TEST_F(SubqueryRunTest, ExistsAsksForARow) {
  // Only the presence of a row matters, so the value 7 plays no part. NOT EXISTS is checked on the
  // same node, after its first answer, which shows that evaluating twice starts from the first row
  // again.
  for (const Rows& rows : {Rows{}, Rows{7}}) {
    auto* node = dynamic_cast<sql::CSqlExistsNode*>(Run(u"SELECT A FROM T WHERE EXISTS (SELECT B FROM U)", rows));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(Truth(*node), !rows.empty());
    node->Negate(0, 0);
    EXPECT_EQ(Truth(*node), rows.empty()) << "NOT EXISTS";
    m_statement.reset();
  }
  // The engine is told the cursor is for EXISTS.
  EXPECT_EQ(engine.log.back(), "cursor SOUSREQUETE_ '' 0x10020 0xf");
  // Sub-queries of one statement get names of their own (a name may come
  // back once its sub-query is gone).
  engine.names.clear();
  // Run accepts just one sub-query expression, so this statement with two is built by hand. A
  // single row serves both, as they share the engine's cursor.
  m_statement = std::make_unique<CSqlStatement>(
      u"SELECT A FROM T WHERE EXISTS (SELECT B FROM U) AND EXISTS (SELECT C FROM V)", true, &m_status,
      sql::SqlStatementOptions{});
  ASSERT_EQ(m_statement->nRunLocked(), 1);
  select = dynamic_cast<sql::CSqlQueryCommand*>(m_statement->pCommand());
  ASSERT_NE(select, nullptr);
  ASSERT_EQ(select->SubqueryNodes.size(), 2u);
  engine.cursor.rows = {7};
  select->RunSubqueries(nullptr, 0x20, engine);
  ASSERT_EQ(engine.names.size(), 2u);
  EXPECT_NE(engine.names[0], engine.names[1]);
}

// RunSubqueries is left out on purpose, so no node has a cursor. Each kind has its own answer to
// that: EXISTS is false, IN is unknown and the scalar value is null, and none of them may raise.
TEST_F(SubqueryRunTest, WithoutACursorNothingIsRead) {
  m_statement = std::make_unique<CSqlStatement>(u"SELECT A FROM T WHERE EXISTS (SELECT B FROM U) AND 2 IN "
                                                u"(SELECT B FROM U) AND A = (SELECT B FROM U)",
                                                true, &m_status, sql::SqlStatementOptions{});
  ASSERT_EQ(m_statement->nRunLocked(), 1);
  select = dynamic_cast<sql::CSqlQueryCommand*>(m_statement->pCommand());
  ASSERT_NE(select, nullptr);
  ASSERT_EQ(select->SubqueryNodes.size(), 3u) << "each sub-query expression joins its owner's list";
  EXPECT_EQ(Truth(*select->SubqueryNodes[0]), 0) << "EXISTS without rows to read";
  EXPECT_EQ(Truth(*select->SubqueryNodes[1]), -1) << "IN is unknown";
  CTypedValue value;
  select->SubqueryNodes[2]->Evaluate(value, 0);
  EXPECT_TRUE(value.bIsNull());
}

TEST_F(SubqueryRunTest, ScalarValueIsTheOnlyRow) {
  const char16_t* text = u"SELECT A FROM T WHERE A = (SELECT B FROM U)";
  sql::CSqlSubQueryNode* node = Run(text, {});
  ASSERT_NE(node, nullptr);
  CTypedValue value;
  node->Evaluate(value, 0);
  EXPECT_TRUE(value.bIsNull()) << "no row is a null value";
  m_statement.reset();

  node = Run(text, {7});
  // Clears the count so that it covers the evaluations alone. The second Evaluate must reuse the
  // value read by the first, which leaves the count at 1.
  engine.cursor.nRuns = 0;
  node->Evaluate(value, 0);
  int32_t n = 0;
  std::memcpy(&n, value.pData(), sizeof n);
  EXPECT_EQ(n, 7);
  node->Evaluate(value, 0);
  EXPECT_EQ(engine.cursor.nRuns, 1) << "a sub-query that is not repeated runs once";
  m_statement.reset();

  // A second row makes the value ambiguous. The error comes from Evaluate, when the rows are read,
  // and not from Run, which is why only Evaluate stands in the try block.
  node = Run(text, {7, 8});
  try {
    node->Evaluate(value, 0);
    ADD_FAILURE() << "two rows must raise";
  } catch (const sql::SqlInternalError& raised) {
    EXPECT_EQ(raised.error, 28000006u);
    EXPECT_EQ(raised.message, 3027u);
  }
}

TEST_F(SubqueryRunTest, RepeatedSubqueryRunsForEveryRowOfItsOwner) {
  sql::CSqlSubQueryNode* node = Run(u"SELECT A FROM T WHERE A = (SELECT B FROM U)", {7});
  ASSERT_NE(node, nullptr);
  // Marks the sub-query by hand as one to run again for each row, which turns off the reuse of the
  // first value.
  dynamic_cast<sql::CSqlQueryCommand*>(node->pSubStatement())->bRepeated = true;
  CTypedValue value;
  node->Evaluate(value, 0);
  // Without an owner source there is no current row to run for, so this Evaluate leaves the cursor
  // alone.
  EXPECT_EQ(engine.cursor.nRuns, 0) << "not before its owner has rows";
  sqltest::FakeRowSource rows;
  node->SetOwnerSource(&rows);
  // Three evaluations make three runs, although the source did not move between them.
  for (int i = 0; i < 3; ++i) node->Evaluate(value, 0);
  EXPECT_EQ(engine.cursor.nRuns, 3);
}

TEST_F(SubqueryRunTest, CopiesShareTheCursorAndJoinTheirOwnCommand) {
  sql::CSqlSubQueryNode* node = Run(u"SELECT A FROM T WHERE 2 IN (SELECT B FROM U)", {1, 2});
  ASSERT_NE(node, nullptr);
  {
    // The clone lives only inside this block and gives its cursor reference back at the closing
    // brace, while the original node keeps its own.
    sqltest::Held clone(node->Clone(0, 0));
    EXPECT_EQ(Truth(*clone), 1) << "the clone reads the same rows";
  }
  sql::CSqlCopyMap map;
  sql::CSqlCommand* copy = select->pDuplicate(map);
  ASSERT_NE(copy, nullptr);
  // Holds the copy for the checks below; the Release at the end pairs with it. A copy left alive
  // would still hold the cursor when TearDown counts.
  copy->AddRef();
  auto* copied = dynamic_cast<sql::CSqlQueryCommand*>(copy);
  ASSERT_NE(copied, nullptr);
  ASSERT_EQ(copied->SubqueryNodes.size(), 1u);
  // The copied command must list its own node, owned by the copy, while the cursor stays the one
  // already built, so the rows are not asked for twice.
  EXPECT_NE(copied->SubqueryNodes[0], node);
  EXPECT_EQ(copied->SubqueryNodes[0]->pOwner(), copy);
  EXPECT_EQ(copied->SubqueryNodes[0]->pCursor(), &engine.cursor);
  copy->Release();
}

}  // namespace
