// IN lists: membership through the value set, NOT IN and nulls, the sizes of
// the set, list parameters split into values, and copies of the list.
#include <gtest/gtest.h>

#include "common/component/CollationComparerFace.h"
#include "sql/library/SqlInternalError.h"
#include "sql/tree/literals/SqlLiteralNode.h"
#include "sql/tree/commands/SqlFilteredCommand.h"
#include "sql/tree/nodes/SqlCopyMap.h"
#include "sql/tree/predicates/SqlInListNode.h"
#include "sql/tree/predicates/SqlParamNode.h"
#include "sql/tree/predicates/SqlParameterSet.h"
#include "sql/tree/views/SqlExprView.h"
#include "tests/sql/tree/SqlCheckedStatements.h"
#include "tests/sql/tree/SqlNodeTesting.h"

namespace {

using sql::CSqlInListNode;
using sql::CSqlQueryNode;
using sqltest::Held;
using sqltest::Int;

// Builds a test list node and takes no reference on it. The callers either hand it straight to a
// Held or call AddRef themselves. Values go in by argument order, so Values()[i] is the i-th one
// written.
CSqlInListNode* InList(CSqlQueryNode* tested, std::initializer_list<CSqlQueryNode*> values, bool bNot = false) {
  auto* node = new CSqlInListNode(tested, bNot);
  for (CSqlQueryNode* value : values) node->AddValue(value);
  return node;
}

// Evaluates for row 0 and reduces the result to 1 for true, 0 for false and -1 for null.
int Evaluated(CSqlQueryNode& node) {
  CTypedValue out;
  node.Evaluate(out, 0);
  return sqltest::TruthOf(out);
}

class SqlInListNode : public sqltest::MachineBound {};

// A null on the tested side gives null, while a null among the values does not: 3 NOT IN (1, NULL)
// is expected to be true.
TEST_F(SqlInListNode, MembershipAndNulls) {
  struct Case {
    const char* name;
    CSqlQueryNode* tested;
    std::initializer_list<CSqlQueryNode*> values;
    bool bNot;
    int expected;
  } cases[] = {
      {"2 IN (1, 2, 2)", Int(2), {Int(1), Int(2), Int(2)}, false, 1},
      {"3 IN (1, 2)", Int(3), {Int(1), Int(2)}, false, 0},
      {"3 NOT IN (1, 2)", Int(3), {Int(1), Int(2)}, true, 1},
      {"NULL IN (1, 2)", sqltest::Truth(-1), {Int(1), Int(2)}, false, -1},
      {"3 NOT IN (1, NULL)", Int(3), {Int(1), sqltest::Truth(-1)}, true, 1},
  };
  // The nodes are created once, with the table, so a row can serve just one InList. A second node
  // over the same row would share its operands.
  for (const Case& c : cases) {
    Held node(InList(c.tested, c.values, c.bNot));
    EXPECT_EQ(Evaluated(*node), c.expected) << c.name;
    // The repeated evaluation guards the state kept between calls: it must give the same answer as
    // the first.
    EXPECT_EQ(Evaluated(*node), c.expected) << c.name << ", again through the set";
    // Tested side and values are constants here, so the predicate folds and GetValue then holds
    // the truth value, null included.
    EXPECT_TRUE(node->FoldConstant(0, 0));
    EXPECT_EQ(sqltest::TruthOf(*node->GetValue()), c.expected) << c.name;
  }
  Held duplicates(InList(Int(2), {Int(1), Int(2), Int(2)}));
  // The set is inspected after an evaluation. The three values 1, 2, 2 must leave two entries.
  Evaluated(*duplicates);
  EXPECT_EQ(static_cast<CSqlInListNode&>(*duplicates).pValueSet()->nCount(), 2u) << "the duplicate is stored once";
}

// The expected sizes keep at least half of the buckets empty: 26 values doubled make 52 and fit
// 53, 27 doubled make 54 and move the set on to 97.
TEST_F(SqlInListNode, TheSetGrowsThroughItsSizes) {
  struct Case {
    int values;
    uint32_t buckets;
  } cases[] = {{1, 17}, {9, 53}, {26, 53}, {27, 97}, {28, 97}, {100, 389}};
  for (const Case& c : cases) {
    sql::CSqlValueSet set(static_cast<size_t>(c.values));
    for (int i = 0; i < c.values; ++i) ASSERT_TRUE(set.bInsert(sqltest::IntValue(i)));
    EXPECT_EQ(set.nBucketCount(), c.buckets) << c.values;
    EXPECT_EQ(set.nCount(), static_cast<size_t>(c.values));
    for (int i = 0; i < c.values; ++i) EXPECT_TRUE(set.bContains(sqltest::IntValue(i))) << i;
    // The stored values run from 0 to c.values - 1, so c.values itself is the nearest integer that
    // must be missed.
    EXPECT_FALSE(set.bContains(sqltest::IntValue(c.values)));
  }
  // Nothing is inserted here. The same 27 gave 97 buckets in the table above, so that growth comes
  // from the insertions and not from the constructor.
  sql::CSqlValueSet sized(27);
  EXPECT_EQ(sized.nBucketCount(), 53u) << "27 values ask for 53 buckets";
}

// A semicolon, a tab and a CR LF pair separate items, but a lone CR stays in the text. Quotes
// protect separators, and a doubled quote inside them stands for one. Blanks around a quoted item
// are dropped, while an unquoted item keeps its leading blank, as " y" shows. A trailing separator
// adds no empty item.
TEST(SqlListText, ItemsOfAListParameter) {
  struct Case {
    const char16_t* text;
    std::vector<std::u16string> items;
  } cases[] = {
      {u"1;2;3", {u"1", u"2", u"3"}},
      {u"'a;b';c", {u"a;b", u"c"}},
      {u"'it''s'", {u"it's"}},
      {u"a\tb\r\nc\rd", {u"a", u"b", u"c\rd"}},
      {u"  'x' ; y", {u"x", u" y"}},
      {u"'open;end", {u"open;end"}},  // an unclosed quote runs to the end
      {u"a;", {u"a"}},
      {u"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(sql::SplitListText(c.text), c.items);
}

TEST_F(SqlInListNode, ListParametersAndVanishingValues) {
  auto param = [](const char16_t* name) {
    return new sql::CSqlParamNode(1, name, sql::kParamPlain, SqlLocation{});
  };
  sql::CSqlParameterSet parameters;
  CTypedValue list;
  list.SetString(u"1;2;'3'");
  parameters.AddNamed(u"list", list);
  CSqlQueryNode* node = InList(new sqltest::RowValue(1), {param(u"{list}")});
  // The binding call takes the pointer by reference and may set it to null, so the test holds a
  // reference of its own. A surviving node is released afterwards; a vanished one leaves nothing
  // to release.
  node->AddRef();
  ASSERT_TRUE(CSqlQueryNode::BindParametersOfOperand(node, parameters, nullptr, true));
  ASSERT_NE(node, nullptr);
  const auto& values = static_cast<CSqlInListNode*>(node)->Values();
  // One parameter node has been replaced by three values, one for each item of "1;2;'3'".
  ASSERT_EQ(values.size(), 3u);
  // The quoted '3' arrives as text and is not turned into a number.
  EXPECT_EQ(values[2]->GetValue()->nLowType(), kTypeOwnWideText);
  node->Release();

  // Every value lost to an unset parameter: the predicate vanishes.
  node = InList(new sqltest::RowValue(1), {param(u"{a}"), param(u"{b}")});
  node->AddRef();
  ASSERT_TRUE(CSqlQueryNode::BindParametersOfOperand(node, sql::CSqlParameterSet(), nullptr, false));
  EXPECT_EQ(node, nullptr);
  // The literal 4 outlives the two unset parameters around it, which is enough to keep the
  // predicate with a single value.
  node = InList(new sqltest::RowValue(1), {param(u"{a}"), Int(4), param(u"{b}")});
  node->AddRef();
  ASSERT_TRUE(CSqlQueryNode::BindParametersOfOperand(node, sql::CSqlParameterSet(), nullptr, false));
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(static_cast<CSqlInListNode*>(node)->Values().size(), 1u);
  node->Release();
}

TEST_F(SqlInListNode, CopiesKeepTheValues) {
  // The same node is put in the list twice, so a copy that treats each entry separately would end
  // up with two nodes.
  CSqlQueryNode* shared = Int(5);
  Held node(InList(Int(5), {Int(1), shared, shared}, true));
  Held clone(node->Clone(0, 0));
  // The map belongs to one duplication and lets a node met a second time resolve to the copy
  // already made.
  sql::CSqlCopyMap map;
  Held duplicate(node->Duplicate(map));
  for (CSqlQueryNode* copy : {clone.get(), duplicate.get()}) {
    ASSERT_EQ(copy->nOperator(), sql::kOpIn);
    EXPECT_EQ(static_cast<CSqlInListNode*>(copy)->Values().size(), 3u);
    EXPECT_TRUE(copy->IsSame(*node));
    // 5 NOT IN (1, 5, 5) is false, so a copy that lost the NOT would give 1 here.
    EXPECT_EQ(Evaluated(*copy), 0);
  }
  const auto& duplicated = static_cast<CSqlInListNode&>(*duplicate).Values();
  EXPECT_EQ(duplicated[1], duplicated[2]) << "a shared value stays shared";
}

// A column of item type itemType whose value in the current row is value.
class TypedRow : public CSqlQueryNode {
 public:
  TypedRow(int32_t itemType, const CTypedValue& value)
      : CSqlQueryNode(sql::kOpColumn, nullptr, nullptr), m_type(itemType), m_value(value) {}
  int32_t GetItemType() override { return m_type; }
  // Reporting a non-constant keeps the tested side dependent on the row, although Evaluate returns
  // the same value for any row.
  bool IsConstant() override { return false; }
  void Evaluate(CTypedValue& out, int32_t) override { out = m_value; }
  ICollationComparer* GetCollation() override { return m_comparer; }
  // Borrowed, not owned: a comparer set here must outlive the node. Null means the column offers
  // no comparer.
  ICollationComparer* m_comparer = nullptr;

 private:
  int32_t m_type;
  CTypedValue m_value;
};

// Compares texts without regard to the case of ASCII letters.
class CaseBlindComparer : public ICollationComparer {
 public:
  int32_t nCompareTexts(const char16_t* a, const char16_t* b) override {
    // Lower case is moved to upper case by subtracting 32: 'a' is 97 and becomes 65, 'A'. Other
    // characters pass unchanged.
    auto fold = [](char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; };
    // The terminator test stops equal texts at their end. With "ab" and "ABC" the loop ends at 0
    // against 'C', and the shorter text sorts first.
    for (; fold(*a) == fold(*b); ++a, ++b)
      if (*a == 0) return 0;
    return fold(*a) < fold(*b) ? -1 : 1;
  }
  int32_t nCompareKeys(const char16_t*, int32_t, const char16_t*, int32_t) override { return 2; }
};

CSqlQueryNode* WideText(const char16_t* text) {
  CTypedValue value;
  value.SetString(text);
  return new sql::CSqlLiteralNode(value);
}

TEST_F(SqlInListNode, ValuesMatchAColumnOfAnotherNumberType) {
  CTypedValue two = sqltest::IntValue(2);
  ASSERT_EQ(two.nConvert(12, 0, nullptr), 0);  // a real column (item type 7) holding 2.0
  // The column holds 2.0 and the list the integer 2, so a match needs both in one number type. NOT
  // IN must then give the opposite answer.
  Held in(InList(new TypedRow(7, two), {Int(1), Int(2)}));
  EXPECT_EQ(Evaluated(*in), 1);
  Held notIn(InList(new TypedRow(7, two), {Int(1), Int(2)}, true));
  EXPECT_EQ(Evaluated(*notIn), 0);
}

TEST_F(SqlInListNode, CollatedTextsMatchUnderTheColumnsCollation) {
  // Declared before the nodes, so it is destroyed after the column that points to it.
  CaseBlindComparer comparer;
  CTypedValue row;
  row.SetString(u"abc");
  auto* column = new TypedRow(39, row);
  column->m_comparer = &comparer;
  Held in(InList(column, {WideText(u"xyz"), WideText(u"ABC")}));
  EXPECT_EQ(Evaluated(*in), 1);
  EXPECT_NE(in->FlagsB() & sql::kNodeCollation, 0) << "the set compares under a collation";
  EXPECT_EQ(static_cast<CSqlInListNode&>(*in).pValueSet()->nCount(), 2u);

  // This column has item type 39 as well but no comparer. Building the node is accepted; the error
  // is raised on evaluation, even though the texts are identical.
  Held without(InList(new TypedRow(39, row), {WideText(u"abc")}));
  EXPECT_THROW(Evaluated(*without), sql::SqlInternalError) << "no comparer for a collated column";
}

TEST_F(SqlInListNode, TheCheckGivesTheTestedColumnItsPrecision) {
  sqltest::CheckedStatement checked(u"SELECT * FROM T WHERE A IN (1, 2)");
  auto* command = checked.pCommand<sql::CSqlFilteredCommand>();
  ASSERT_TRUE(checked.bChecked && command && command->pWhere());
  // CreateView and pLeft each hand out a view that the test has to release.
  sql::ISqlExprView* in = command->pWhere()->CreateView();
  sql::ISqlExprView* tested = in->pLeft();
  EXPECT_EQ(tested->nGetPrecision(), 3) << "the precision of item type 4";
  EXPECT_EQ(tested->nGetScale(), 0);
  tested->Release();
  in->Release();
}

}  // namespace
