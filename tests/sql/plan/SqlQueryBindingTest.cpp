// Conditions bound to rows: columns bound to the target's, correlated
// columns waiting for the enclosing query's result, conditions added and
// copied, source filters, and the search for the column a source's column
// is compared with.
#include <gtest/gtest.h>

#include <memory>

#include "../tree/SqlNodeTesting.h"
#include "EngineDouble.h"
#include "sql/plan/SqlQuery.h"
#include "sql/plan/SqlSourceFilter.h"
#include "sql/tree/commands/SqlQueryCommand.h"
#include "sql/tree/names/SqlColumnRefNode.h"
#include "sql/tree/nodes/SqlCopyMap.h"
#include "tests/sql/parser/SqlTreeShapes.h"

namespace {

using sql::CSqlQueryNode;
using sqltest::Held;

class QueryBindingTest : public sqltest::MachineBound {
 protected:
  void SetUp() override {
    // Each command holds one reference until TearDown, so the reference counts checked below start
    // at 1.
    for (auto** query : {&outer, &inner}) {
      *query = new sql::CSqlQueryCommand(false, sql::kDefaultCommandContext, 2, false, false);
      (*query)->AddRef();
      (*query)->nKind = sql::kCommandSelect;
    }
    inner->pParent = outer;
  }
  void TearDown() override {
    // inner goes first, as its pParent points at outer.
    inner->Release();
    outer->Release();
  }
  // A column of source bound to the inner query's column list (entries
  // are numbered in the order the columns are made).
  CSqlQueryNode* Column(const char16_t* source, const char16_t* name) {
    auto* node = new sql::CSqlColumnRefNode(std::make_unique<sql::CSqlColumnName>(source, name, -1, SqlLocation{},
                                                                                   SqlLocation{}));
    node->Name().SetSourceName(source);
    // The column is entered in inner's list even when its source belongs to the outer query, as
    // O.X does. The entry number is what DeferredColumns and QueryColumnOfBound hold.
    node->Name().nBindColumn(inner);
    return node;
  }
  CSqlQueryNode* Node(int32_t op, CSqlQueryNode* left, CSqlQueryNode* right) {
    return new CSqlQueryNode(op, left, right);
  }
  // A binding of condition in the inner query (one reference).
  template <class T = sql::CSqlQuery>
  T* Binding(CSqlQueryNode* condition) {
    // The object made is a CSqlSourceFilter whatever T is; T sets only the type of the pointer, so
    // tests of the common base work through CSqlQuery.
    condition->SetContext(inner);
    auto* binding = new sql::CSqlSourceFilter(condition, false);
    binding->AddRef();
    return binding;
  }

  sql::CSqlQueryCommand* outer = nullptr;
  sql::CSqlQueryCommand* inner = nullptr;
  sqltest::FakeRowSource rows;
};

TEST_F(QueryBindingTest, ColumnsTheTargetHasAreBoundAtOnce) {
  rows.Columns = {u"B", u"A"};
  // A is made in its own statement so that it becomes entry 0: C++ leaves open the order in which
  // the arguments of one call are evaluated, and B must be entry 1.
  CSqlQueryNode* a = Column(u"T", u"A");
  auto* binding = Binding(Node(sql::kOpEqual, a, Column(u"T", u"B")));
  binding->SetTarget(&rows);
  binding->BindColumns();
  // The two lists run in step. A is entry 0 and stands at position 1 of the target, B is entry 1
  // at position 0, hence {1, 0} beside {0, 1}.
  EXPECT_EQ(binding->BoundColumns(), (std::vector<int32_t>{1, 0}));
  EXPECT_EQ(binding->QueryColumnOfBound(), (std::vector<int32_t>{0, 1}));
  EXPECT_TRUE(binding->DeferredColumns().empty());
  EXPECT_EQ(inner->nReferences(), 1) << "no reference is taken";
  EXPECT_EQ(outer->nReferences(), 1);
  EXPECT_FALSE(inner->bRepeated) << "its rows do not depend on the enclosing row";
  binding->Release();
}

TEST_F(QueryBindingTest, ACorrelatedColumnWaitsForTheEnclosingResult) {
  rows.Columns = {u"A"};
  CSqlQueryNode* a = Column(u"T", u"A");
  auto* binding = Binding(Node(sql::kOpEqual, a, Column(u"O", u"X")));
  binding->SetTarget(&rows);
  binding->BindColumns();
  EXPECT_EQ(binding->BoundColumns(), (std::vector<int32_t>{0}));
  EXPECT_EQ(binding->DeferredColumns(), (std::vector<int32_t>{1}));
  // While O.X waits, both queries carry one more reference; resolving the column gives them back.
  EXPECT_EQ(inner->nReferences(), 2);
  EXPECT_TRUE(inner->bRepeated) << "its rows depend on the enclosing row";
  EXPECT_EQ(outer->nReferences(), 2);

  sqltest::Log log;
  sqltest::FakeResult result(log, "outer");
  // X stands at position 1 here, so resolving adds 1 to BoundColumns and entry 1 to
  // QueryColumnOfBound.
  result.Columns = {u"Z", u"X"};
  outer->SetResult(&result);
  binding->ResolveDeferredColumns();
  EXPECT_EQ(binding->BoundColumns(), (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(binding->QueryColumnOfBound(), (std::vector<int32_t>{0, 1}));
  EXPECT_TRUE(binding->DeferredColumns().empty());
  EXPECT_EQ(inner->nReferences(), 1);
  EXPECT_EQ(outer->nReferences(), 1);
  // outer must let go of the result before this local object leaves the scope; nRefs back at 1
  // shows that it did.
  outer->SetResult(nullptr);
  EXPECT_EQ(result.nRefs, 1);
  binding->Release();
}

TEST_F(QueryBindingTest, AndConditionAddsToTheRunningCopyOnlyWhenThereIsOne) {
  Held added(Node(sql::kOpGreater, Column(u"T", u"B"), sqltest::Int(2)));
  auto* binding = Binding(Node(sql::kOpEqual, Column(u"T", u"A"), sqltest::Int(1)));
  binding->AndCondition(added.get(), false);
  EXPECT_EQ(sqltest::Shape(binding->pCondition()), "(24 (9 T.A 1) (13 T.B 2))");
  EXPECT_EQ(binding->pCondition()->pContext(), inner);
  EXPECT_EQ(binding->pRunCondition(), nullptr);

  // The run copy is cloned from a condition that already has T.B > 2, so the second AndCondition
  // leaves it there twice. In these shapes 24 is AND, 9 is = and 13 is >.
  binding->SetRunCondition(binding->pCondition()->Clone(0, 0));
  binding->AndCondition(added.get(), false);
  EXPECT_EQ(sqltest::Shape(binding->pRunCondition()), "(24 (24 (9 T.A 1) (13 T.B 2)) (13 T.B 2))");
  EXPECT_NE(binding->pCondition()->pRight(), added.get()) << "a clone is added";
  binding->Release();
}

TEST_F(QueryBindingTest, AFilterBindsANormalisedConditionAndCopiesAsAFilter) {
  rows.Columns = {u"A", u"B"};
  CSqlQueryNode* a = Column(u"T", u"A");
  auto* filter = Binding<sql::CSqlSourceFilter>(
      Node(sql::kOpAnd, Node(sql::kOpEqual, a, sqltest::Int(1)),
           Node(sql::kOpOr, Node(sql::kOpEqual, Column(u"T", u"B"), sqltest::Int(2)),
                Node(sql::kOpEqual, Column(u"T", u"B"), sqltest::Int(3)))));
  sql::CSqlSourceFilter* typed = static_cast<sql::CSqlSourceFilter*>(filter);
  // A=1 AND (B=2 OR B=3) becomes an OR of two ANDs, so its shape starts with 25. The run copy
  // keeps the AND at its root because it is taken before that change. B occurs twice in the
  // condition but is bound once.
  typed->Bind(&rows, true, true);
  EXPECT_EQ(sqltest::Shape(typed->pCondition()).substr(0, 3), "(25") << "OR of ANDs";
  ASSERT_NE(typed->pRunCondition(), nullptr);
  EXPECT_EQ(sqltest::Shape(typed->pRunCondition()).substr(0, 3), "(24") << "the copy is taken as written";
  EXPECT_EQ(typed->BoundColumns(), (std::vector<int32_t>{0, 1}));

  sqltest::FakeRowSource other;
  auto* made = new sql::CSqlSourceFilter(nullptr, true);
  made->AddRef();
  made->SetAlternateSource(&other);
  // pCreateCopy keeps the kind of the object, its second constructor argument and its alternate
  // source, and needs no map.
  sql::CSqlQuery* copy = made->pCreateCopy();
  EXPECT_FALSE(copy->bIsQueryBinding());
  EXPECT_TRUE(copy->bRefersToOthers());
  EXPECT_EQ(copy->pGetBindTarget(), &other);
  copy->Release();

  sql::CSqlCopyMap map;
  sql::CSqlQuery* duplicate = typed->pDuplicate(map);
  ASSERT_NE(duplicate, nullptr);
  EXPECT_FALSE(duplicate->bIsQueryBinding());
  EXPECT_EQ(duplicate->BoundColumns(), typed->BoundColumns());
  EXPECT_NE(duplicate->pCondition(), typed->pCondition());
  EXPECT_EQ(sqltest::Shape(duplicate->pCondition()), sqltest::Shape(typed->pCondition()));
  EXPECT_EQ(typed->pDuplicate(map), duplicate) << "found in the map";
  // The first and second pDuplicate each gave a reference to the same object.
  duplicate->Release();
  duplicate->Release();
  made->Release();
  filter->Release();

  sql::CSqlQuery* plain = new sql::CSqlQuery();
  plain->AddRef();
  sql::CSqlQuery* plainCopy = plain->pCreateCopy();
  EXPECT_TRUE(plainCopy->bIsQueryBinding());
  EXPECT_FALSE(plainCopy->bRefersToOthers());
  plainCopy->Release();
  plain->Release();
}

TEST_F(QueryBindingTest, TheResultObjectIsBoundToTheBindTargetElseToTheTarget) {
  sqltest::FakeEngine engine;
  sqltest::FakeRowSource alternate;
  auto* filter = Binding<sql::CSqlSourceFilter>(Node(sql::kOpEqual, Column(u"T", u"A"), sqltest::Int(1)));
  filter->SetTarget(&rows);
  filter->CreateResult(engine, 3, 1);
  EXPECT_EQ(engine.log.back(), "condition result 1 3");
  EXPECT_EQ(static_cast<sqltest::FakeConditionResult*>(filter->pResultObject())->pBound, &rows);
  filter->SetAlternateSource(&alternate);
  filter->CreateResult(engine, 0, 0);
  EXPECT_EQ(static_cast<sqltest::FakeConditionResult*>(filter->pResultObject())->pBound, &alternate);
  EXPECT_EQ(engine.nConditionResults, 1) << "the earlier object is deleted";

  std::vector<sql::CSqlQuery*> copies;
  sql::CSqlCopyMap map;
  CopyObjectArray(copies, {filter, nullptr, filter}, map);
  ASSERT_EQ(copies.size(), 3u);
  EXPECT_EQ(copies[0], copies[2]) << "one copy through the map";
  EXPECT_EQ(copies[1], nullptr);
  EXPECT_NE(copies[0]->pResultObject(), nullptr);
  // One object belongs to filter and one to the shared copy; a copy made for each entry would give
  // 3.
  EXPECT_EQ(engine.nConditionResults, 2);
  for (sql::CSqlQuery* copy : copies)
    if (copy) copy->Release();

  engine.bFailBind = true;
  EXPECT_THROW(filter->CreateResult(engine, 0, 0), std::runtime_error);
  // The copies and their object are gone by now, so the 1 left is filter's earlier object, which
  // the failed call did not replace.
  EXPECT_EQ(engine.nConditionResults, 1) << "the half-bound object is deleted";
  filter->Release();
  EXPECT_EQ(engine.nConditionResults, 0);
}

TEST_F(QueryBindingTest, TheColumnASourceColumnIsComparedWith) {
  Held join(Node(sql::kOpAnd, Node(sql::kOpEqual, Column(u"A", u"X"), sqltest::Int(1)),
                 Node(sql::kOpEqual, Column(u"B", u"Y"), Node(sql::kOpAdd, Column(u"A", u"Z"), sqltest::Int(1)))));
  // For A the first comparison is passed over because its other side is the number 1. In the
  // second, A.Z lies inside an addition and B.Y faces it as a plain column. For B that other side
  // is an addition and no column, so nothing is found, shown as "-".
  struct Case {
    const char16_t* source;
    const char* found;
  } cases[] = {{u"A", "B.Y"}, {u"B", "-"}, {u"C", "-"}};
  for (const Case& c : cases)
    EXPECT_EQ(sqltest::Shape(sql::pFindSourceColumn(join.get(), c.source)), c.found) << sqltest::Narrow(c.source);
  Held plain(Node(sql::kOpEqual, Column(u"A", u"X"), Column(u"B", u"Y")));
  EXPECT_EQ(sqltest::Shape(sql::pFindSourceColumn(plain.get(), u"A")), "B.Y");
  EXPECT_EQ(sqltest::Shape(sql::pFindSourceColumn(plain.get(), u"B")), "A.X");
}

}  // namespace
