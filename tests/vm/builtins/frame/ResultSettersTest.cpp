#include <gtest/gtest.h>

#include <cstring>

#include "common/strings/CRefString.h"
#include "vm/Source/AccessRecord.h"
#include "vm/Source/ExecContext.h"
#include "vm/Source/StackEntry.h"

namespace {

class ResultSettersTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(context.bReserveStack()); }
  void TearDown() override {
    while (context.nStackDepth()) {
      --context.m_pStackTop;
      context.m_pStackTop->Clear(&context);
    }
  }
  // The result entry and two arguments above it.
  CStackEntry& PushCall() {
    EXPECT_TRUE(context.bPushEmpty(nullptr));
    EXPECT_TRUE(context.bPushInt32(1, nullptr));
    EXPECT_TRUE(context.bPushString(u"argument", nullptr));
    return context.m_pStackTop[-3];
  }
  CExecContext context;
};

TEST_F(ResultSettersTest, EachResultCodeLandsInTheEntryBelowTheArguments) {
  const int32_t truth = 7, number = -5;
  const int64_t wide = int64_t(1) << 40;
  const double real = 2.5;
  struct SCase {
    uint32_t code;
    const void* value;
    size_t bytes;
  };
  const SCase cases[] = {{1, &truth, 0}, {8, &number, 4}, {9, &wide, 8}, {12, &real, 8}, {27, &wide, 8}};
  for (const SCase& c : cases) {
    CStackEntry& result = PushCall();
    ASSERT_TRUE(context.SetStackValue(2, c.value, c.code)) << c.code;
    EXPECT_EQ(result.nCode(), c.code);
    if (c.code == 1) {
      EXPECT_EQ(result.Get<int32_t>(), 1);
    }
    if (c.bytes) {
      EXPECT_EQ(std::memcmp(result.pValue(), c.value, c.bytes), 0) << c.code;
    }
    EXPECT_EQ(context.m_pStackTop[-1].nCode(), 16) << "the arguments stay as they were";
    TearDown();
  }
}

TEST_F(ResultSettersTest, TextsTakeTheirOwnReferenceAndReplaceAnOwnedResult) {
  CStackEntry& result = PushCall();
  CRefString first, second;
  first.nAssignWideZ(u"first");
  second.nAssignWideZ(u"second");
  ASSERT_TRUE(context.SetStackValue(2, &first, 16));
  ASSERT_TRUE(context.SetStackValue(2, &second, 16));
  EXPECT_EQ(result.nCode(), 16);
  CRefString read;
  result.nToRefString(&read, 0);
  EXPECT_EQ(std::u16string(read.pszGet()), u"second");
}

TEST_F(ResultSettersTest, CodesWithoutStoredFormStoreNothing) {
  CStackEntry& result = PushCall();
  const int32_t value = 3;
  for (uint32_t code : {0u, 75u, 140u}) EXPECT_FALSE(context.SetStackValue(2, &value, code)) << code;
  EXPECT_FALSE(context.SetStackValue(2, nullptr, 8));
  EXPECT_EQ(result.nCode(), 0);
}

TEST_F(ResultSettersTest, AnAccessRecordReceivesTheValueInItsSlot) {
  CStackEntry slot;
  slot.SetEmpty();
  SAccessRecord access{&slot, 0, &context};
  const int32_t value = 42;
  ASSERT_TRUE(access.pContext->SetAccessValue(&access, &value, 8));
  EXPECT_EQ(slot.nCode(), 8);
  EXPECT_EQ(slot.Get<int32_t>(), 42);
  SAccessRecord empty{nullptr, 0, &context};
  EXPECT_FALSE(context.SetAccessValue(&empty, &value, 8));
}

}  // namespace
