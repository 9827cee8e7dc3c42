// The bit ranges the language names by form and 1-based positions: the
// first and last bit (0-based) of each form, the group forms, and the
// refusal of unknown forms and group sizes with every bound popped.
#include <gtest/gtest.h>

#include <vector>

#include "vm/interpreter/operators/BitRanges.h"
#include "vm/interpreter/context/ExecContext.h"

namespace {

class BitRangeForms : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(context.bReserveStack()); }
  void TearDown() override { context.PopN(context.nStackDepth()); }

  CExecContext context;
};

TEST_F(BitRangeForms, BoundsByForm) {
  struct SCase {
    uint8_t nForm;
    std::vector<int32_t> bounds;  // in push order
    int64_t nFirst, nLast;
  } cases[] = {
      {kBitRangeOne, {1}, 0, 0},
      {kBitRangeOne, {64}, 63, 63},
      {kBitRangeToEnd, {5}, 4, 63},
      {kBitRangeFirst, {8}, 0, 7},
      {kBitRangeFirst, {0}, 0, -1},  // no bit at all
      {kBitRangeStartLength, {3, 4}, 2, 5},
      {kBitRangeStartEnd, {3, 9}, 2, 8},
      {kBitRangeUnit, {1, kBitUnit8}, 0, 7},
      {kBitRangeUnit, {2, kBitUnit16}, 16, 31},
      {kBitRangeUnit, {2, kBitUnit32}, 32, 63},
  };
  for (const SCase& c : cases) {
    for (int32_t n : c.bounds) ASSERT_TRUE(context.bPushInt32(n, nullptr));
    CBitRange range;
    ASSERT_EQ(BuildBitRange(&context, c.nForm, 0, &range), &range) << &c - cases;
    EXPECT_EQ(range.nFirst(), c.nFirst) << &c - cases;
    EXPECT_EQ(range.nLast(), c.nLast) << &c - cases;
    EXPECT_EQ(context.nStackDepth(), 0u) << "bounds popped, row " << &c - cases;
  }
}

TEST_F(BitRangeForms, UnknownFormsAndGroupSizes) {
  CBitRange range;
  EXPECT_EQ(BuildBitRange(&context, 6, 0, &range), nullptr);  // no form 6
  EXPECT_TRUE(context.m_clError.bIsError());
  context.m_clError.Reset();
  for (int32_t nUnit : {5, 9}) {
    ASSERT_TRUE(context.bPushInt32(1, nullptr));
    ASSERT_TRUE(context.bPushInt32(nUnit, nullptr));
    EXPECT_EQ(BuildBitRange(&context, kBitRangeUnit, 0, &range), nullptr) << nUnit;
    EXPECT_TRUE(context.m_clError.bIsError()) << nUnit;
    EXPECT_EQ(context.nStackDepth(), 0u) << nUnit;
    context.m_clError.Reset();
  }
}

}  // namespace
