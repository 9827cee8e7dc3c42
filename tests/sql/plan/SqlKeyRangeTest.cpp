/*
 * Turns conditions on the columns of the key KABC into bounds for an index search and checks the
 * stages on the way. Components are added in key order, BuildCompositeBounds then joins them into
 * one low and one high key, and ApplyToIndex puts these on the table's search, so the steps must
 * run in that order. The expected numbers follow the fake table's key: the sum of the parts times
 * 10, plus the number of parts, so 3 and 4 give 72. The order test builds no bounds, as it asks
 * the range about its components directly.
 */
#include "sql/plan/SqlKeyRange.h"

#include <gtest/gtest.h>

#include <cstring>

#include "../tree/SqlNodeTesting.h"
#include "EngineDouble.h"
#include "sql/tree/nodes/SqlCopyMap.h"

namespace {

using sql::CSqlIndexRange;
using sql::SqlIndexCondition;
using sqltest::FakeTable;
using sqltest::Held;

class KeyRangeTest : public sqltest::MachineBound {
 protected:
  // A key (A, B, C) over a table; A descending when asked.
  void SetUp() override {
    // All columns start ascending with flags 0; the descending test sets A's flag itself. The name
    // and the number 7 are the ones each CSqlIndexRange below is made with.
    sql::SqlKeyDescription key{u"KABC", 7, true, {{u"A", 0}, {u"B", 0}, {u"C", 0}}};
    table.Keys.push_back(key);
  }
  // A component A op1 low AND A op2 high (a missing bound is 0 in the table).
  void Add(CSqlIndexRange& range, const char16_t* column, int low, int lowOp, int high, int highOp) {
    // Both nodes end with this call, so the range must take their values inside AddComponent. An
    // operator of 0 passes a null node, and the number given for that end is then ignored.
    Held lowNode(sqltest::Int(low)), highNode(sqltest::Int(high));
    SqlIndexCondition condition{lowOp ? lowNode.get() : nullptr, highOp ? highNode.get() : nullptr, lowOp, highOp, 0,
                                column};
    range.AddComponent(condition);
  }
  static int32_t IntOf(const CTypedValue* value) {
    // A missing bound or a failed conversion gives -1, which no expected key number equals.
    int32_t n = -1;
    if (value) value->nGetInt32(&n);
    return n;
  }
  FakeTable table;
};

TEST_F(KeyRangeTest, OnlyGreaterThanMakesTheLowerBoundStrictAndOnlyLessTheUpper) {
  struct Case {
    int lowOp, highOp;
    bool lowInclusive, highInclusive;
  } cases[] = {
      {sql::kOpGreater, sql::kOpLess, false, false},
      {sql::kOpGreaterOrEqual, sql::kOpLessOrEqual, true, true},
      {sql::kOpEqual, sql::kOpEqual, true, true},
  };
  for (const Case& c : cases) {
    CSqlIndexRange range(u"KABC", 7);
    Add(range, u"A", 1, c.lowOp, 5, c.highOp);
    const sql::CSqlKeyRange& part = *range.Components()[0].pRange;
    EXPECT_TRUE(part.bIsSet());
    EXPECT_EQ(part.bIsLowInclusive(), c.lowInclusive) << c.lowOp;
    EXPECT_EQ(part.bIsHighInclusive(), c.highInclusive) << c.highOp;
    EXPECT_EQ(IntOf(part.pGetLow()), 1);
    EXPECT_EQ(IntOf(part.pGetHigh()), 5);
  }
}

TEST_F(KeyRangeTest, CompositeBoundsUseTheLeadingComponentsThatHaveThatEnd) {
  CSqlIndexRange range(u"KABC", 7);
  Add(range, u"A", 3, sql::kOpEqual, 3, sql::kOpEqual);
  Add(range, u"B", 4, sql::kOpGreater, 0, 0);  // B > 4: no upper end
  range.BuildCompositeBounds(table);
  // The low key takes 3 and 4, so 72; B has no upper end, so the high key stops after A with 31.
  // The high end stays inclusive because its last part comes from =.
  EXPECT_EQ(IntOf(range.pGetLow()), (3 + 4) * 10 + 2);
  EXPECT_FALSE(range.bIsLowInclusive()) << "the strictness of the last low part";
  EXPECT_EQ(IntOf(range.pGetHigh()), 3 * 10 + 1);
  EXPECT_TRUE(range.bIsHighInclusive());
  EXPECT_TRUE(range.bIsSet());
}

TEST_F(KeyRangeTest, AFirstComponentWithoutLowerBoundGivesNoCompositeLowerBound) {
  CSqlIndexRange range(u"KABC", 7);
  Add(range, u"A", 0, 0, 9, sql::kOpLess);
  Add(range, u"B", 4, sql::kOpGreaterOrEqual, 6, sql::kOpLessOrEqual);
  range.BuildCompositeBounds(table);
  // B's 4 is no use without a low value for A, the first column of the key, so the low bound is
  // null and counts as inclusive. The high key has both parts, 9 and 6, giving 152.
  EXPECT_EQ(range.pGetLow(), nullptr);
  EXPECT_TRUE(range.bIsLowInclusive());
  EXPECT_EQ(IntOf(range.pGetHigh()), (9 + 6) * 10 + 2);
}

TEST_F(KeyRangeTest, TheHighKeyTakesTheUpperEndOfEveryLeadingComponent) {
  // A between 3 and 7, B >= 2: the high key is A's 7 alone, never A's 3.
  CSqlIndexRange range(u"KABC", 7);
  Add(range, u"A", 3, sql::kOpGreaterOrEqual, 7, sql::kOpLessOrEqual);
  Add(range, u"B", 2, sql::kOpGreaterOrEqual, 0, 0);
  range.BuildCompositeBounds(table);
  EXPECT_EQ(IntOf(range.pGetLow()), (3 + 2) * 10 + 2);
  EXPECT_EQ(IntOf(range.pGetHigh()), 7 * 10 + 1);
}

TEST_F(KeyRangeTest, ADescendingColumnExchangesItsEnds) {
  // The flag must be set before the bounds are built. In a descending column 8 comes before 2, so
  // the low key is 81 with the inclusive sense of <= and the high key is 21 with the strict sense
  // of >.
  table.Keys[0].Components[0].nFlags = sql::kItemDescending;
  CSqlIndexRange range(u"KABC", 7);
  Add(range, u"A", 2, sql::kOpGreater, 8, sql::kOpLessOrEqual);
  range.BuildCompositeBounds(table);
  EXPECT_EQ(IntOf(range.pGetLow()), 8 * 10 + 1);
  EXPECT_TRUE(range.bIsLowInclusive());
  EXPECT_EQ(IntOf(range.pGetHigh()), 2 * 10 + 1);
  EXPECT_FALSE(range.bIsHighInclusive());
  // Handed to the index in the key's own sense: exchanged back.
  range.ApplyToIndex(table);
  ASSERT_EQ(table.Search.Bounds.size(), 2u);
  EXPECT_EQ(table.Search.Bounds[0].nCode, sql::ISqlIndexSearch::kLowBound);
  EXPECT_EQ(IntOf(&table.Search.Bounds[0].Value), 21);
  EXPECT_EQ(table.Search.Bounds[1].nCode, sql::ISqlIndexSearch::kHighBound);
  EXPECT_EQ(IntOf(&table.Search.Bounds[1].Value), 81);
}

TEST_F(KeyRangeTest, AnIndexGivesTheOrderOfItsColumnsAfterTheFixedOnes) {
  using Order = std::vector<CSqlIndexRange::OrderEntry>;
  CSqlIndexRange fixedA(u"KABC", 7);
  Add(fixedA, u"A", 3, sql::kOpEqual, 3, sql::kOpEqual);
  CSqlIndexRange rangeA(u"KABC", 7);
  Add(rangeA, u"A", 3, sql::kOpGreater, 9, sql::kOpLess);
  CSqlIndexRange none(u"KABC", 7);
  // In the rows that succeed, the wanted columns follow the key from its first column not fixed to
  // one value, and run all in the key's sense or all against it. Names match whatever their case.
  // In the last row a nonzero third field refuses even A alone.
  struct Case {
    CSqlIndexRange* range;
    Order order;
    bool expected;
  } cases[] = {
      {&none, {{u"a"}}, true},
      {&none, {{u"A"}, {u"B"}}, true},
      {&none, {{u"A", true}, {u"B", true}}, true},  // read backwards
      {&none, {{u"A"}, {u"B", true}}, false},       // mixed senses
      {&none, {{u"B"}}, false},                     // A is not fixed
      {&fixedA, {{u"B"}}, true},
      {&fixedA, {{u"B"}, {u"C"}}, true},
      {&rangeA, {{u"B"}}, false},                   // A varies
      {&none, {{u"A"}, {u"B"}, {u"C"}, {u"D"}}, false},  // past the key
      {&none, {{u"A", false, 1}}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.range->bIndexGivesOrder(table, c.order), c.expected);
}

TEST_F(KeyRangeTest, APrefixUpperBoundIsGivenAsTheBytesKeysStartWith) {
  // A literal whose value 4 is already cached and which reports that its value ends in the maximum
  // suffix. kHighCached below goes with that cached value.
  class Prefix : public sql::CSqlQueryNode {
   public:
    Prefix() : CSqlQueryNode(sql::kOpLiteral, nullptr, nullptr) { SetCachedValue(sqltest::IntValue(4)); }
    bool HasMaxValueSuffix() const noexcept override { return true; }
  };
  Held low(sqltest::Int(4)), high(new Prefix());
  CSqlIndexRange range(u"KABC", 7);
  range.AddComponent({low.get(), high.get(), sql::kOpGreaterOrEqual, sql::kOpLessOrEqual,
                      SqlIndexCondition::kHighCached, u"A"});
  EXPECT_TRUE(range.Components()[0].bPrefixHigh);
  range.BuildCompositeBounds(table);
  range.ApplyToIndex(table);
  ASSERT_EQ(table.Search.Bounds.size(), 2u);
  EXPECT_EQ(table.Search.Bounds[1].nCode, sql::ISqlIndexSearch::kPrefixBound);
  const CTypedValue& prefix = table.Search.Bounds[1].Value;
  EXPECT_EQ(prefix.nLowType(), kTypeBuffer);
  uint32_t size = 0, expected = 0;
  const void* bytes = nullptr;
  CTypedValue upper(*range.pGetHigh());
  ASSERT_LT(upper.nGetContentSize(&expected), kResultFirstFailure);
  ASSERT_LT(prefix.nGetContentSize(&size), kResultFirstFailure);
  EXPECT_EQ(size, expected) << "the bound's own bytes";
  CTypedValue copy(prefix);
  ASSERT_LT(copy.nGetContentPtr(&bytes), kResultFirstFailure);
  const void* highBytes = nullptr;
  ASSERT_LT(upper.nGetContentPtr(&highBytes), kResultFirstFailure);
  EXPECT_EQ(std::memcmp(bytes, highBytes, size), 0);
}

TEST_F(KeyRangeTest, ACopyKeepsBoundsAndComponentsAndResetEmptiesIt) {
  CSqlIndexRange range(u"KABC", 7);
  range.nPlanA = 4;
  Add(range, u"A", 3, sql::kOpEqual, 3, sql::kOpEqual);
  range.BuildCompositeBounds(table);
  sql::CSqlCopyMap map;
  auto* copy = static_cast<CSqlIndexRange*>(range.pDuplicate(map));
  EXPECT_EQ(range.pDuplicate(map), copy) << "the map's copy is found again";
  // Both pDuplicate calls gave a reference. Releasing one leaves the copy alive for the checks,
  // and the Release at the end gives back the other.
  copy->Release();
  EXPECT_EQ(copy->pszIndex, u"KABC");
  EXPECT_EQ(copy->nPlanA, 4);
  EXPECT_EQ(IntOf(copy->pGetLow()), 31);
  ASSERT_EQ(copy->Components().size(), 1u);
  EXPECT_NE(copy->Components()[0].pRange, range.Components()[0].pRange);
  copy->ClearComponents();
  copy->Reset();
  EXPECT_TRUE(copy->Components().empty());
  EXPECT_EQ(copy->pGetLow(), nullptr);
  EXPECT_FALSE(copy->bIsSet());
  copy->Release();
}

}  // namespace
