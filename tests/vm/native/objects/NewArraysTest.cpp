// Dynamic arrays dimensioned from the stack: the sizes popped with the last
// popped as the first dimension, the count and element type read from the
// code, and every refusal popping the sizes it was given.
#include "vm/native/objects/NewArrays.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vm/Source/ExecContext.h"
#include "vm/Source/RunningCode.h"
#include "vm/Source/ThreadRecord.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/ArrayErrors.h"

namespace {

class NewArraysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(context.bReserveStack());
    context.m_pCodeInstance = &code;
  }
  void TearDown() override {
    context.m_pCodeInstance = nullptr;
    context.PopN(context.nStackDepth());
  }
  // The code: the dimension count, then the element's type code.
  void Code(uint8_t nDimensions, uint16_t nType) {
    bytes[0] = nDimensions;
    bytes[1] = uint8_t(nType);
    bytes[2] = uint8_t(nType >> 8);
    code.m_pIp = bytes;
    context.m_clError.Reset();
  }

  SThreadRecord thread;
  CExecContext context{nullptr, nullptr, nullptr, &thread, 5, nullptr};
  SCodeBlock block{};
  CRunningCode code{&block};
  uint8_t bytes[3] = {};
};

TEST_F(NewArraysTest, TheSizesOnTheStackDimensionTheArray) {
  struct SCase {
    const char* pszWhat;
    std::vector<int32_t> pushed;  // in push order
    uint8_t nDimensions;
    int32_t nError;
  } const cases[] = {
      {"one dimension", {3}, 1, 0},
      {"the last popped is the first", {2, 5}, 2, 0},
      {"an empty dimension", {0}, 1, 0},
      {"ten dimensions", std::vector<int32_t>(10, 1), 10, 0},
      {"eleven dimensions", std::vector<int32_t>(11, 1), 11, int32_t(kErrArrayIndexCount)},
      {"no dimension", {}, 0, int32_t(kErrArrayIndexCount)},
      {"more dimensions than slots", {4}, 2, int32_t(kErrArrayIndexCount)},
      {"a negative size", {2, -1}, 2, int32_t(kErrArrayNegative)},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    for (int32_t n : c.pushed) context.bPushInt32(n, nullptr);
    Code(c.nDimensions, 8);
    EXPECT_EQ(PushNewArray(&context), c.nError == 0);
    EXPECT_EQ(context.m_clError.nCode, c.nError);
    EXPECT_EQ(code.m_pIp, bytes + 3);
    if (c.nError) {
      EXPECT_EQ(context.nStackDepth(), 0u);
      continue;
    }
    ASSERT_EQ(context.nStackDepth(), 1u);
    const CStackEntry& slot = context.m_pStackTop[-1];
    ASSERT_EQ(slot.nCode(), kVtDynamicArray);
    auto* pArray = static_cast<CArray*>(slot.pPointer());
    ASSERT_EQ(pArray->nDimensions(), c.nDimensions);
    for (uint32_t i = 0; i < c.nDimensions; ++i) EXPECT_EQ(pArray->nSize(i), c.pushed[i]);
    EXPECT_EQ(pArray->nRefCount(), 1);  // the slot's own
    context.PopN(1);
  }
}

TEST_F(NewArraysTest, ASizeWithoutAnIntegerIsAConversionFailure) {
  context.bPushInt32(2, nullptr);
  context.bPushEmpty(nullptr);
  Code(2, 8);
  EXPECT_FALSE(PushNewArray(&context));
  EXPECT_TRUE(context.m_clError.bIsError());
  EXPECT_EQ(context.nStackDepth(), 0u);
}

}  // namespace
