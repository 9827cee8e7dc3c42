// The argument block of index-list functions: conversion of its slots to
// integers up to a count, removal of leading arguments, and the expansion
// of list arguments on the stack.
#include <gtest/gtest.h>

#include <vector>

#include "common/strings/CRefString.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/stack/ListArguments.h"
#include "vm/native/parameters/ArgumentBlock.h"

namespace {

// Holds one block over three slots that mix plain integers with a text, so a conversion has to
// parse slot 1 ("12" gives 12) and merely copy slots 0 and 2.
class ArgumentBlockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(context.bReserveStack());
    slots[0].SetInt32(5);
    CRefString twelve;
    twelve.nAssignWideZ(u"12");
    slots[1].SetString(twelve, 16);
    slots[2].SetInt32(7);
    // In order: the argument count, the first slot, how many slots are already converted, and the
    // array that receives the integers.
    block = {3, slots, 0, integers};
  }
  void TearDown() override {
    for (CStackEntry& slot : slots) slot.Clear(&context);
    context.PopN(context.nStackDepth());
  }

  CExecContext context;
  CStackEntry slots[3];
  int32_t integers[3] = {};
  SArgumentBlock block;
  CXError error;
};

// The answer depends on n against the count of 3. With n = 2 the values 5 and 12 are stored and
// one slot is left; n = 3 finishes the block; n = 4 also converts all three but answers that the
// request went past the end.
TEST_F(ArgumentBlockTest, ConversionsAnswerHowFarTheyWent) {
  struct SCase {
    uint32_t n;
    int32_t nAnswer;
    uint32_t nConverted;
  } const cases[] = {{2, kArgumentsSomeConverted, 2}, {3, kArgumentsAllConverted, 3}, {4, kArgumentsBeyondCount, 3},
                     {0, kArgumentsSomeConverted, 0}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.n);
    // A fresh block sets the converted count back to 0; otherwise the next case would continue
    // from where the last one stopped.
    block = {3, slots, 0, integers};
    int32_t* pOut = nullptr;
    EXPECT_EQ(nConvertArguments(&block, c.n, &pOut, &context, &error), c.nAnswer);
    EXPECT_EQ(pOut, integers);
    EXPECT_EQ(block.nConverted, c.nConverted);
    const int32_t expected[] = {5, 12, 7};
    for (uint32_t i = 0; i < c.nConverted; ++i) EXPECT_EQ(integers[i], expected[i]) << i;
    EXPECT_FALSE(error.bIsError());
  }
}

TEST_F(ArgumentBlockTest, ConvertedSlotsAreNotConvertedAgain) {
  int32_t* pOut = nullptr;
  ASSERT_EQ(nConvertArguments(&block, 1, &pOut, &context, &error), kArgumentsSomeConverted);
  // 99 marks the integer already stored: if the second call started again at slot 0, it would
  // write 5 over it.
  integers[0] = 99;
  ASSERT_EQ(nConvertArguments(&block, 3, &pOut, &context, &error), kArgumentsAllConverted);
  EXPECT_EQ(integers[0], 99);
  EXPECT_EQ(integers[1], 12);
}

TEST_F(ArgumentBlockTest, AFailedConversionStopsAtItsSlot) {
  // The text is released before the slot is overwritten. An empty list then takes its place, which
  // has no integer value, and m_nOwns = 0 says that the slot owns no block.
  slots[1].Clear(&context);
  SetList(slots[1], kSlotList, nullptr, 0);
  slots[1].m_nOwns = 0;
  int32_t* pOut = nullptr;
  EXPECT_EQ(nConvertArguments(&block, 3, &pOut, &context, &error), kArgumentsNotConverted);
  EXPECT_EQ(pOut, integers);
  // The converted count stays at the index of the failing slot, so the 5 stored before it remains
  // valid.
  EXPECT_EQ(block.nConverted, 1u);
  EXPECT_EQ(integers[0], 5);
  EXPECT_TRUE(error.bIsError());
  // Takes the hand-made list out of the slot before TearDown clears it.
  slots[1].SetEmpty();
}

TEST_F(ArgumentBlockTest, LeadingArgumentsAreDropped) {
  int32_t* pOut = nullptr;
  ASSERT_EQ(nConvertArguments(&block, 2, &pOut, &context, &error), kArgumentsSomeConverted);
  // Dropping one of two converted arguments also moves the integers down: {5, 12} becomes {12},
  // and index 0 again belongs to the first remaining slot.
  DropLeadingArguments(&block, 1);
  EXPECT_EQ(block.nCount, 2u);
  EXPECT_EQ(block.pFirst, slots + 1);
  EXPECT_EQ(block.nConverted, 1u);
  EXPECT_EQ(integers[0], 12);
  ASSERT_EQ(nConvertArguments(&block, 2, &pOut, &context, &error), kArgumentsAllConverted);
  EXPECT_EQ(integers[1], 7);
  // Dropping 5 from the 2 that remain stops at the end of the slots, so the count does not wrap
  // below 0.
  DropLeadingArguments(&block, 5);
  EXPECT_EQ(block.nCount, 0u);
  EXPECT_EQ(block.nConverted, 0u);
  EXPECT_EQ(block.pFirst, slots + 3);
}

// Pushes the integers, a list of the values as the argument at listAt
// (none when -1), then a count slot.
class ExpandListTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(context.bReserveStack()); }
  void TearDown() override { context.PopN(context.nStackDepth()); }

  CStackEntry* Push(const std::vector<int32_t>& arguments, int listAt, const std::vector<int32_t>& listed) {
    for (size_t i = 0; i < arguments.size() + (listAt >= 0 ? 1 : 0); ++i) {
      if (int(i) == listAt) {
        // An empty slot is pushed first to hold the list, which therefore counts as one argument
        // until it is expanded.
        context.m_pStackTop++->SetEmpty();
        CStackEntry* pSlot = context.pMakeListSlot139(0, uint32_t(listed.size()));
        for (size_t k = 0; k < listed.size(); ++k) pSlot->Get<CStackEntry*>()[k].SetInt32(listed[k]);
        continue;
      }
      // Positions after the list are shifted by one: with the list at 1, i = 2 reads arguments[1].
      context.m_pStackTop++->SetInt32(arguments[i - (listAt >= 0 && int(i) > listAt ? 1 : 0)]);
    }
    CStackEntry* pLast = context.m_pStackTop - 1;
    context.m_pStackTop++->SetInt32(-1);  // the count slot stays above the arguments
    return pLast;
  }
  std::vector<int32_t> Stack() const {
    std::vector<int32_t> values;
    for (const CStackEntry* p = context.m_pStackBase; p < context.m_pStackTop; ++p) values.push_back(p->Get<int32_t>());
    return values;
  }

  CExecContext context;
};

TEST_F(ExpandListTest, AListOfThreeAndTwoArgumentsMakeFive) {
  struct SCase {
    int listAt;
    std::vector<int32_t> listed;
    std::vector<int32_t> stack;
  } const cases[] = {
      {0, {1, 2, 3}, {1, 2, 3, 8, 9, -1}},
      {1, {1, 2, 3}, {8, 1, 2, 3, 9, -1}},
      {2, {1, 2, 3}, {8, 9, 1, 2, 3, -1}},
      {1, {1}, {8, 1, 9, -1}},
      {1, {}, {8, 9, -1}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.listAt);
    CStackEntry* pLast = Push({8, 9}, c.listAt, c.listed);
    // Two integers and the list itself. Expansion replaces the list by its values, so n becomes 2
    // plus their number: 5 for three values, 2 for an empty list.
    uint32_t n = 3;
    ASSERT_EQ(bExpandListArguments(&context, pLast, &n), kListsExpanded);
    EXPECT_EQ(n, uint32_t(c.stack.size() - 1));
    // The -1 at the end shows that the count slot moves with the arguments but keeps its old
    // value; the new count comes back only through n.
    EXPECT_EQ(Stack(), c.stack);
    context.PopN(context.nStackDepth());
  }
}

TEST_F(ExpandListTest, WithoutAListNothingChanges) {
  CStackEntry* pLast = Push({8, 9}, -1, {});
  uint32_t n = 2;
  EXPECT_EQ(bExpandListArguments(&context, pLast, &n), kListsNone);
  EXPECT_EQ(n, 2u);
  EXPECT_EQ(Stack(), (std::vector<int32_t>{8, 9, -1}));
}

}  // namespace
