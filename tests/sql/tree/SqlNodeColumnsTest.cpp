// The columns of parsed WHERE conditions: the outer-join marker as written
// and as given by FROM source, the outside-source mark, the sources the
// columns name, and the sources a predicate needs a row from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sql/parser/SqlStatement.h"
#include "sql/tree/commands/SqlQueryCommand.h"
#include "sql/tree/names/SqlColumnRefNode.h"
#include "sql/tree/nodes/SqlCopyMap.h"
#include "tests/sql/parser/SqlTreeShapes.h"
#include "tests/sql/tree/SqlNodeTesting.h"

namespace {

using sql::CSqlColumnRefNode;
using sql::CSqlQueryNode;

// Each test parses a WHERE condition through ParsedQuery and checks what the tree walks report
// about its column nodes or change on them. Marks are read back as one character per column in the
// order CollectColumnNodes lists them, so an expected string reads left to right like the
// condition. Sources go by their place in FROM, as an index or as a bit of a 64-bit mask: t1 is
// index 0 or mask 1, t2 is index 1 or mask 2.
class SqlNodeColumns : public sqltest::MachineBound {};

// A SELECT over t1 and t2 (sources 0 and 1) with the given WHERE condition.
struct ParsedQuery {
  explicit ParsedQuery(const std::u16string& condition)
      : text(u"SELECT * FROM t1, t2 WHERE " + condition), statement(text.c_str(), true, &status) {
    EXPECT_EQ(statement.nRunLocked(), 1) << sqltest::Narrow(text);
    // query stays null when the parsed command is not a query command; Where() then answers null
    // too, which the tests check before they use the tree.
    query = dynamic_cast<sql::CSqlQueryCommand*>(statement.pCommand());
  }
  CSqlQueryNode* Where() const { return query ? query->pWhere() : nullptr; }
  std::vector<CSqlColumnRefNode*> Columns() const {
    std::vector<CSqlColumnRefNode*> columns;
    sql::CollectColumnNodes(Where(), columns);
    return columns;
  }
  // Needs a non-null Where().
  std::u16string Sql() const {
    std::u16string out;
    Where()->WriteSql(out, 0);
    return out;
  }

  // The order of these members matters: the constructor of statement is given text.c_str() and
  // &status, so both must be declared above it. They are destroyed in reverse, so statement goes
  // first.
  std::u16string text;
  sql::CSqlStatus status;
  CSqlStatement statement;
  sql::CSqlQueryCommand* query = nullptr;
};

TEST_F(SqlNodeColumns, OuterJoinMarkerIsKeptAndWrittenBack) {
  ParsedQuery marked(u"t1.a = t2.b(+) AND t2.c(+) > 1");
  ASSERT_NE(marked.Where(), nullptr);
  EXPECT_TRUE(sql::UsesOuterJoinMarker(marked.Where()));
  // The two spaces before 1 are the one after the operator and the one a literal writes in front
  // of itself.
  EXPECT_EQ(sqltest::Narrow(marked.Sql()), "( ( t1.a = t2.b (+) ) AND ( t2.c (+) >  1) ) ");
  ParsedQuery plain(u"t1.a = t2.b");
  EXPECT_FALSE(sql::UsesOuterJoinMarker(plain.Where()));

  // Copies of the statement's tree keep the marker and the source name.
  sql::CSqlCopyMap map;
  CSqlQueryNode* copy = marked.Where()->Duplicate(map);
  ASSERT_NE(copy, nullptr);
  // A fresh copy carries no reference yet; this takes the one that Release gives back below.
  copy->AddRef();
  EXPECT_TRUE(sql::UsesOuterJoinMarker(copy));
  CSqlQueryNode* clone = marked.Where()->Clone(0, 0);
  clone->AddRef();
  EXPECT_TRUE(sql::UsesOuterJoinMarker(clone));
  EXPECT_EQ(sqltest::Narrow(*clone->GetFirstSourceName()), "t1");
  clone->Release();
  copy->Release();
}

TEST_F(SqlNodeColumns, OuterJoinMarkerGivenBySource) {
  ParsedQuery parsed(u"t1.a = t2.b AND T2.c > t1.d");
  ASSERT_NE(parsed.Where(), nullptr);
  // Collects the columns anew on each call, so it shows the marks as they stand at that moment.
  auto marks = [&parsed] {
    std::string out;
    for (CSqlColumnRefNode* column : parsed.Columns()) out += column->Name().bOuterMark() ? '+' : '.';
    return out;
  };
  EXPECT_EQ(marks(), "....");
  // Takes a source index. T2.c is marked along with t2.b, so names match without regard to case.
  parsed.Where()->MarkOuterJoinColumnsOf(parsed.query, 1);
  EXPECT_EQ(marks(), ".++.") << "t2.b and T2.c";
  // Takes a mask instead of an index. Marks add up: the two t2 columns keep theirs while bit 0
  // adds t1.a and t1.d.
  parsed.Where()->MarkOuterJoinColumns(parsed.query, uint64_t{1} << 0);
  EXPECT_EQ(marks(), "++++");
  EXPECT_TRUE(sql::UsesOuterJoinMarker(parsed.Where()));

  ParsedQuery other(u"t1.a = t2.b");
  // With two sources, index 5 and bit 63 name nothing and must leave the columns unmarked.
  other.Where()->MarkOuterJoinColumnsOf(other.query, 5);
  other.Where()->MarkOuterJoinColumns(other.query, uint64_t{1} << 63);
  EXPECT_FALSE(sql::UsesOuterJoinMarker(other.Where())) << "no such source";
}

TEST_F(SqlNodeColumns, CollectedOnceEachAndMarkedOutsideTheirSource) {
  ParsedQuery parsed(u"t1.a + t2.b * t1.a > 0 AND c = 1");
  ASSERT_NE(parsed.Where(), nullptr);
  std::vector<CSqlColumnRefNode*> columns = parsed.Columns();
  // The two mentions of t1.a are separate nodes and count twice: t1.a, t2.b, t1.a, c.
  ASSERT_EQ(columns.size(), 4u);
  sql::CollectColumnNodes(parsed.Where(), columns);
  EXPECT_EQ(columns.size(), 4u) << "a node already listed is not added again";
  sql::MarkColumnsOutsideSource(parsed.Where(), u"T1");
  std::string marks;
  for (CSqlColumnRefNode* column : columns) marks += column->GetOutsideMark() ? 'x' : '.';
  EXPECT_EQ(marks, ".x.x") << "t2.b, and c that names no source";
}

TEST_F(SqlNodeColumns, SourceNamesOfTheColumns) {
  struct Case {
    const char16_t* condition;
    const char* first;  // "" for none
    // What CollectSourceNames answers: true when a column names a source that is already in the
    // list, as T1 after t1 does.
    bool bAlreadyThere;
    bool bSeveral;
  } cases[] = {
      {u"1 + t2.b > t1.a", "t2", false, true},
      {u"t1.a = 1 AND T1.b = 2", "t1", true, false},
      {u"c = 1 AND t1.a = 2", "t1", false, false},
      {u"c = 1", "", false, false},
  };
  for (const Case& c : cases) {
    ParsedQuery parsed(c.condition);
    ASSERT_NE(parsed.Where(), nullptr);
    const std::u16string* first = parsed.Where()->GetFirstSourceName();
    EXPECT_EQ(first ? sqltest::Narrow(*first) : "", c.first) << sqltest::Narrow(c.condition);
    CSqlColumnRefNode* column = parsed.Where()->FindFirstColumn();
    ASSERT_NE(column, nullptr);
    // The first column need not be the one that gives the first source name: in "c = 1 AND t1.a =
    // 2" the column is c and the name is t1.
    EXPECT_EQ(column, parsed.Columns().front());
    std::vector<std::u16string> names;
    EXPECT_EQ(parsed.Where()->CollectSourceNames(names), c.bAlreadyThere) << sqltest::Narrow(c.condition);
    std::u16string seen;
    EXPECT_EQ(parsed.Where()->UsesSeveralSources(seen), c.bSeveral) << sqltest::Narrow(c.condition);
  }
  ParsedQuery two(u"t1.a = t2.b AND t2.c = 1");
  std::vector<std::u16string> names;
  EXPECT_TRUE(two.Where()->CollectSourceNames(names));
  // The second t2 makes the call answer true but is not added; names keep the order in which they
  // are met.
  EXPECT_EQ(names, (std::vector<std::u16string>{u"t1", u"t2"}));
}

TEST_F(SqlNodeColumns, SourcesThatMustSupplyARow) {
  struct Case {
    const char16_t* condition;
    // Bit n stands for source n, so 1 is t1, 2 is t2 and 3 is both. AND joins the masks of its
    // sides (1 | 2 = 3), while OR keeps only what they share (1 & 2 = 0, 1 & 1 = 1). IS NULL and
    // NVL can hold for a null column, so they demand no row.
    uint64_t sources;
  } cases[] = {
      {u"t2.c IS NULL", 0},
      {u"t2.c IS NOT NULL", 2},
      {u"t2.c = 5", 2},
      {u"t1.a = 1 OR t2.b = 2", 0},
      {u"t1.a = 1 OR t1.b = 2", 1},
      {u"t1.a = 1 AND t2.b = 2", 3},
      {u"NOT (t1.a = 1 OR t2.b = 2)", 0},  // what both sides share
      {u"NOT (t1.a = 1 OR t1.b = 2)", 1},
      {u"t2.c + 1 > t1.a", 3},
      {u"NVL(t2.c, 0) = 1", 0},
      {u"c = 1", 0},
      {u"t2.c LIKE 'a%'", 2},
  };
  for (const Case& c : cases) {
    ParsedQuery parsed(c.condition);
    ASSERT_NE(parsed.Where(), nullptr) << sqltest::Narrow(c.condition);
    EXPECT_EQ(sql::GetNullRejectingSources(parsed.Where(), true), c.sources) << sqltest::Narrow(c.condition);
  }
}

}  // namespace

namespace {

TEST_F(SqlNodeColumns, SourceMasksGatheredByOptimizeAndPrepareRun) {
  ParsedQuery parsed(u"t1.a = 1 AND (t2.b + 1 > 2 OR c = 3)");
  CSqlQueryNode* where = parsed.Where();
  ASSERT_NE(where, nullptr);
  where->AddRef();
  // Optimize may answer another node in place of the one it is called on. Here it must answer the
  // same one, so where can still be used below.
  CSqlQueryNode* optimized = where->Optimize(0, 0);
  ASSERT_EQ(optimized, where);
  EXPECT_EQ(where->nSourceMask(), 3u);
  EXPECT_EQ(where->pLeft()->nSourceMask(), 1u);
  EXPECT_EQ(where->pRight()->nSourceMask(), 2u) << "c names no source";

  CSqlQueryNode* clone = where->pRight()->Clone(0, 0);
  clone->AddRef();
  EXPECT_EQ(clone->nSourceMask(), 2u) << "gathered from the cloned operands";
  clone->Release();

  // NormalizeCondition takes over the caller's reference and hands one back on its result, so only
  // normal is released. The AND over an OR becomes (t1.a = 1 AND t2.b + 1 > 2) OR (t1.a = 1 AND c
  // = 3), which still covers both sources.
  CSqlQueryNode* normal = sql::NormalizeCondition(where);
  EXPECT_EQ(normal->nOperator(), sql::kOpOr) << "distributed";
  EXPECT_EQ(normal->nSourceMask(), 3u);
  normal->Release();
}

}  // namespace
