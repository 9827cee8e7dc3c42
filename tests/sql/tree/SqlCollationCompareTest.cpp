// Comparisons under a collation: the comparer-level and node-level truth
// operations over every comparer answer, the route each node-level
// comparison takes, comparison operators over collated texts, and the IN
// list's values sorted by the machine or by the collation.
#include <gtest/gtest.h>

#include <string>

#include "common/component/CollationComparerFace.h"
#include "sql/library/SqlInternalError.h"
#include "sql/tree/nodes/SqlCollationCompare.h"
#include "sql/tree/predicates/SqlInListNode.h"
#include "tests/sql/parser/SqlTreeShapes.h"
#include "tests/sql/tree/SqlNodeTesting.h"

namespace {

using sql::CSqlQueryNode;
using sqltest::Held;

// Answers a fixed answer, or (fixed 9) orders the texts backwards.
class TestComparer : public ICollationComparer {
 public:
  // In the backwards order "a" against "b" answers 1, so an ascending sort puts "b" first. The
  // call is counted before the answer is chosen, which lets a test see that a text comparison took
  // place whatever the answer was.
  int32_t nCompareTexts(const char16_t* a, const char16_t* b) override {
    ++calls;
    if (answer != 9) return answer;
    const std::u16string x(a), y(b);
    return x == y ? 0 : (x < y ? 1 : -1);
  }
  // Only the lengths decide, so a shorter key comes first whatever it contains. The separate
  // counter shows whether a comparison went through keys or through texts.
  int32_t nCompareKeys(const char16_t*, int32_t unitsA, const char16_t*, int32_t unitsB) override {
    ++keyCalls;
    return unitsA == unitsB ? 0 : (unitsA < unitsB ? -1 : 1);
  }
  int32_t answer = 0;
  int calls = 0, keyCalls = 0;
};

CTypedValue Text(const char16_t* text) {
  CTypedValue value;
  value.SetString(text);
  return value;
}

// A text of a column compared under a collation (item type 39).
class CollatedText : public sql::CSqlLiteralNode {
 public:
  // The comparer is borrowed and must outlive the node. Null is accepted and is then what
  // GetCollation answers.
  CollatedText(const char16_t* text, ICollationComparer* comparer) : CSqlLiteralNode(Text(text)), m_comparer(comparer) {}
  int32_t GetItemType() override { return 39; }
  ICollationComparer* GetCollation() override { return m_comparer; }

 private:
  ICollationComparer* m_comparer;
};

class SqlCollationCompare : public sqltest::MachineBound {};

TEST_F(SqlCollationCompare, TruthOfEveryAnswer) {
  using Operation = int32_t (*)(CSqlQueryNode&, const CTypedValue&, const CTypedValue&, bool*);
  // The functions share one signature: the returned code tells whether the comparison worked, and
  // the truth comes back through the pointer.
  struct Case {
    Operation operation;
    const char* trueFor;  // the answers -1, 0, 1 that give true
  } cases[] = {
      {sql::nCollationLess, "100"},
      {sql::nCollationLessOrEqual, "110"},
      {sql::nCollationGreater, "001"},
      {sql::nCollationGreaterOrEqual, "011"},
      {sql::nExprEqual, "010"},
      {sql::nExprLess, "100"},
      {sql::nExprLessOrEqual, "110"},
      {sql::nExprGreater, "001"},
      {sql::nExprGreaterOrEqual, "011"},
  };
  TestComparer comparer;
  // One equality node serves all nine functions. The truth depends on the function called and not
  // on the operator of the node, which only supplies the operands and their collation.
  Held node(new CSqlQueryNode(sql::kOpEqual, new CollatedText(u"a", &comparer), new CollatedText(u"b", &comparer)));
  const CTypedValue a = Text(u"a"), b = Text(u"b");
  for (const Case& c : cases) {
    // The answer 2 lies outside the -1, 0, 1 of a comparison and stands for texts that could not
    // be compared. It must come back as code 105 with a false truth.
    for (int32_t answer : {-1, 0, 1, 2}) {
      comparer.answer = answer;
      // Starting from true shows that a failed comparison really writes false and does not merely
      // leave the variable alone.
      bool truth = true;
      const int32_t code = c.operation(*node, a, b, &truth);
      EXPECT_EQ(code, answer == 2 ? 105 : 0) << c.trueFor << " " << answer;
      // The answer plus one is the index into the string. For "100", answer -1 reads index 0 and
      // gives true, while 0 and 1 read '0' and give false. Answer 2 is excluded first because
      // index 3 is only the terminator.
      EXPECT_EQ(truth, answer != 2 && c.trueFor[answer + 1] == '1') << c.trueFor << " " << answer;
    }
  }
  for (int32_t answer : {-1, 0, 1, 2}) {
    comparer.answer = answer;
    // These two take the comparer itself and need no node, but they follow the same rule for codes
    // and truth.
    bool equal = true, greater = true;
    EXPECT_EQ(sql::nComparerEqual(comparer, a, b, &equal), answer == 2 ? 105 : 0);
    EXPECT_EQ(sql::nComparerGreater(comparer, a, b, &greater), answer == 2 ? 105 : 0);
    EXPECT_EQ(equal, answer == 0);
    EXPECT_EQ(greater, answer == 1);
  }
}

TEST_F(SqlCollationCompare, PlainOperandsUseTheMachine) {
  Held node(new CSqlQueryNode(sql::kOpLess, sqltest::Int(1), sqltest::Int(2)));
  const CTypedValue one = sqltest::IntValue(1), two = sqltest::IntValue(2);
  CTypedValue none = sqltest::IntValue(2);
  // The value still carries the number 2, but the marker makes it a null.
  none.SetMarkerBits(kTypeNullBit);
  bool truth = false;
  EXPECT_EQ(sql::nExprLess(*node, one, two, &truth), 0);
  EXPECT_TRUE(truth);
  EXPECT_EQ(sql::nExprEqual(*node, one, two, &truth), 0);
  EXPECT_FALSE(truth);
  EXPECT_EQ(sql::nExprGreaterOrEqual(*node, two, two, &truth), 0);
  EXPECT_TRUE(truth);
  EXPECT_EQ(sql::nExprLessOrEqual(*node, two, one, &truth), 0);
  EXPECT_FALSE(truth);
  // The code is what tells a null from an ordinary false: 2 <= 1 above is false with code 0, while
  // the null operand gives false with a code other than 0.
  EXPECT_NE(sql::nExprLessOrEqual(*node, none, one, &truth), 0);
  EXPECT_FALSE(truth) << "a null operand is never in order";
}

TEST_F(SqlCollationCompare, WithoutComparerAnInternalErrorIsRaised) {
  Held node(new CSqlQueryNode(sql::kOpEqual, new CollatedText(u"a", nullptr), new CollatedText(u"b", nullptr)));
  const CTypedValue a = Text(u"a");
  bool truth = false;
  // The position kept in the error differs from one function to another, so it identifies which
  // comparison raised it.
  struct Case {
    int32_t (*operation)(CSqlQueryNode&, const CTypedValue&, const CTypedValue&, bool*);
    int32_t position;
  } cases[] = {{sql::nCollationLess, 3}, {sql::nCollationGreater, 4}, {sql::nExprEqual, 1}};
  for (const Case& c : cases) {
    try {
      c.operation(*node, a, a, &truth);
      // Reached only when the call returned normally. An exception of another type is not caught
      // here and fails the test as well.
      ADD_FAILURE() << "no error raised";
    } catch (const sql::SqlInternalError& raised) {
      EXPECT_EQ(raised.position, c.position);
      EXPECT_EQ(raised.error, sql::kErrNoCollationComparer);
    }
  }
}

TEST_F(SqlCollationCompare, KeysAreComparedAsBuffers) {
  TestComparer comparer;
  // Only the left operand has a collation, and that is enough to find the comparer.
  Held node(new CSqlQueryNode(sql::kOpEqual, new CollatedText(u"a", &comparer), sqltest::Int(1)));
  CTypedValue shortKey, longKey;
  ASSERT_EQ(shortKey.nSetFromBytes("ab", 2, kTypeBuffer), 0);
  ASSERT_EQ(longKey.nSetFromBytes("abcd", 4, kTypeBuffer), 0);
  // The last argument asks for a comparison of keys instead of texts. The 2-byte key is shorter
  // than the 4-byte one, which TestComparer answers with -1.
  EXPECT_EQ(sql::nCompareThroughCollation(*node, shortKey, longKey, true), -1);
  EXPECT_EQ(sql::nCompareThroughCollation(*node, sqltest::IntValue(5), shortKey, true), -1) << "not a buffer: empty";
  EXPECT_EQ(comparer.keyCalls, 2);
  // The text route must stay unused, since keys are raw bytes and not terminated strings.
  EXPECT_EQ(comparer.calls, 0);
}

TEST_F(SqlCollationCompare, ComparisonOperatorsOverCollatedTexts) {
  struct Case {
    int32_t op;
    const char* trueFor;
  } cases[] = {
      {sql::kOpEqual, "010"}, {sql::kOpNotEqual, "101"}, {sql::kOpLess, "100"},
      {sql::kOpLessOrEqual, "110"}, {sql::kOpGreater, "001"}, {sql::kOpGreaterOrEqual, "011"},
  };
  TestComparer comparer;
  for (const Case& c : cases) {
    Held node(new CSqlQueryNode(c.op, new CollatedText(u"x", &comparer), new CollatedText(u"y", &comparer)));
    for (int32_t answer : {-1, 0, 1}) {
      comparer.answer = answer;
      CTypedValue out;
      // The operands never change. Only the comparer's answer does, so the result shows how each
      // operator reads that answer.
      node->Evaluate(out, 0);
      EXPECT_EQ(sqltest::TruthOf(out), c.trueFor[answer + 1] == '1' ? 1 : 0) << c.op << " " << answer;
    }
    EXPECT_TRUE(node->FlagsB() & sql::kNodeCollation);
    comparer.answer = 2;
    // The integer 7 is put in beforehand so that an untouched result can be recognised: its type
    // is still a 32-bit integer after the failed comparison.
    CTypedValue out = sqltest::IntValue(7);
    node->Evaluate(out, 0);
    EXPECT_EQ(out.nLowType(), kTypeInt32) << "texts that cannot be compared leave the result alone";
  }
  Held plain(new CSqlQueryNode(sql::kOpLess, sqltest::Int(1), sqltest::Int(2)));
  CTypedValue out;
  plain->Evaluate(out, 0);
  EXPECT_EQ(sqltest::TruthOf(out), 1);
  // The flag marks nodes that went through a collation, so a comparison of plain integers must not
  // carry it.
  EXPECT_FALSE(plain->FlagsB() & sql::kNodeCollation);
}

std::string ValuesOf(const sql::CSqlInListNode& list) {
  std::string shown;
  // Each value must be a literal, because the result of GetValue is used without a test for null.
  // A space follows every value, which explains the trailing space in the expected strings.
  for (CSqlQueryNode* value : list.Values()) shown += sqltest::ValueText(*value->GetValue()) + " ";
  return shown;
}

TEST_F(SqlCollationCompare, InListValuesSorted) {
  // The typed pointer is kept beside the holder because AddValue, SortValues and Values belong to
  // the list class. The holder alone keeps the node alive.
  auto* list = new sql::CSqlInListNode(sqltest::Int(0), false);
  Held held(list);
  for (int32_t n : {3, 1, 2, 1}) list->AddValue(sqltest::Int(n));
  // The null carries the number 9, which would sort last if the number counted. It comes first, so
  // the marker decides. The duplicate 1 stays in the list too.
  CTypedValue none = sqltest::IntValue(9);
  none.SetMarkerBits(kTypeNullBit);
  list->AddValue(new sql::CSqlLiteralNode(none));
  list->SortValues();
  EXPECT_EQ(ValuesOf(*list), "NULL 1 1 2 3 ");
  EXPECT_TRUE(list->FlagsB() & sql::kNodeSortedValues);
  EXPECT_FALSE(list->FlagsB() & sql::kNodeCollation);

  TestComparer backwards;
  backwards.answer = 9;
  // The values added below are plain literals without a comparer. The collation that sorts them
  // can only come from the tested operand.
  auto* texts = new sql::CSqlInListNode(new CollatedText(u"t", &backwards), false);
  Held heldTexts(texts);
  for (const char16_t* text : {u"b", u"c", u"a"}) texts->AddValue(new sql::CSqlLiteralNode(Text(text)));
  texts->SortValues();
  EXPECT_EQ(ValuesOf(*texts), "L'c' L'b' L'a' ");
  EXPECT_TRUE(texts->FlagsB() & sql::kNodeCollation);
  // The count is taken after the first sort. A second SortValues must return without asking the
  // comparer again.
  const int calls = backwards.calls;
  texts->SortValues();
  EXPECT_EQ(backwards.calls, calls) << "sorted once";
}

}  // namespace
