// The dispatch loop: pushes checked against the stack's end whichever path
// runs them, inline forms handing unusual operands to their handlers, and
// the return value converted to the declared return type.
#include <gtest/gtest.h>

#include <string>

#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "vm/interpreter/errors/InterpreterErrors.h"

namespace {

using DispatchLoopTest = CRaisedErrorsTest;

// A numeric result as an integer, whatever its numeric type.
int32_t nAsInt(const CStackEntry& slot) {
  switch (slot.nKind()) {
    case kTypeInt64: return int32_t(slot.Get<int64_t>());
    case kTypeReal64: return int32_t(slot.Get<double>());
    default: return slot.Get<int32_t>();
  }
}

std::string Repeated(const std::string& line, int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += line + "\n";
  return text;
}

// 600 slots are more than the two pages committed at first: the inline
// pushes and the table's pushes both grow the stack before they run out.
TEST_F(DispatchLoopTest, LongRunsOfPushesGrowTheStack) {
  for (const char* pszPush : {"OP_PUSH_INT32 5", "OP_PUSH_EMPTY", "OP_PUSH_LOCAL_INT32 0"}) {
    SCOPED_TRACE(pszPush);
    CInterpreterHarness h;
    h.AddLocal(kTypeInt32);
    const uint32_t nPagesLeft = h.context.m_nStackPagesLeft;
    h.Load(Repeated(pszPush, 600) + Repeated("OP_POP", 600) + "OP_PUSH_INT32 7\nOP_RETURN_VALUE", 600);
    ASSERT_TRUE(h.bRun());
    EXPECT_EQ(h.result.Get<int32_t>(), 7);
    EXPECT_LT(h.context.m_nStackPagesLeft, nPagesLeft);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    EXPECT_EQ(gRaised.nCode, 0);
  }
}

// A loop that pushes forever stops with error 1058 at the reservation's
// end instead of writing past it.
TEST_F(DispatchLoopTest, RunawayPushesStopWithStackExhausted) {
  for (const char* pszPush : {"OP_PUSH_INT32 1", "OP_PUSH_EMPTY"}) {
    SCOPED_TRACE(pszPush);
    CInterpreterHarness h;
    h.Load(std::string("top:\n") + pszPush + "\nOP_JUMP @top", 600);
    EXPECT_FALSE(h.bRun());
    EXPECT_EQ(gRaised.nCode, int32_t(kErrStackExhausted));
    EXPECT_EQ(h.context.m_nStackPagesLeft, 0u);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
}

// Operands that the inline forms do not take go to the handlers' general
// paths, which give the same answers as for the plain operands.
TEST_F(DispatchLoopTest, InlineFormsHandOtherOperandsToTheirHandlers) {
  struct SCase {
    const char* pszCode;
    int32_t nExpected;
  };
  const SCase cases[] = {
      // A real compared by the integer form: 2.5 < 3 holds.
      {"OP_PUSH_TYPED_CONST w:12 w:2 f64:2.5\nOP_PUSH_INT32 3\nOP_LT_INT_JUMP_IF_FALSE @no\nOP_PUSH_INT32 1\n"
       "OP_RETURN_VALUE\nno:\nOP_PUSH_INT32 0\nOP_RETURN_VALUE",
       1},
      // Integers through the real form: 4 >= 9 fails, so it jumps.
      {"OP_PUSH_INT32 4\nOP_PUSH_INT32 9\nOP_GE_REAL_JUMP_IF_FALSE @no\nOP_PUSH_INT32 1\nOP_RETURN_VALUE\nno:\n"
       "OP_PUSH_INT32 0\nOP_RETURN_VALUE",
       0},
      // Integers added and multiplied by the real forms.
      {"OP_PUSH_INT32 6\nOP_PUSH_INT32 7\nOP_MUL_REAL\nOP_PUSH_INT32 8\nOP_ADD_REAL\nOP_RETURN_VALUE", 50},
      // Two 32-bit integers through the general addition and subtraction.
      {"OP_PUSH_INT32 40\nOP_PUSH_INT32 2\nOP_ADD\nOP_PUSH_INT32 12\nOP_SUB\nOP_RETURN_VALUE", 30},
      // A 32-bit integer stored into a 64-bit local and read back.
      {"OP_PUSH_INT32 -9\nOP_STORE_LOCAL 1\nOP_PUSH_LOCAL 1\nOP_PUSH_INT32 1\nOP_ADD\nOP_RETURN_VALUE", -8},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszCode);
    CInterpreterHarness h;
    h.AddLocal(kTypeInt32);
    h.AddLocal(kTypeInt64);
    h.Load(c.pszCode, 600);
    ASSERT_TRUE(h.bRun());
    EXPECT_EQ(nAsInt(h.result), c.nExpected);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
}

// A result declared with a type arrives converted to it.
TEST_F(DispatchLoopTest, ReturnValueTakesTheDeclaredType) {
  CInterpreterHarness h;
  h.Load("OP_PUSH_TYPED_CONST w:12 w:2 f64:41.0\nOP_RETURN_VALUE", 600);
  h.block.returnType = CValueType(kTypeInt32, 0);
  ASSERT_TRUE(h.bRun());
  EXPECT_EQ(h.result.nCode(), kTypeInt32);
  EXPECT_EQ(h.result.Get<int32_t>(), 41);

  CInterpreterHarness text;
  text.Load("OP_PUSH_INT32 12\nOP_RETURN_VALUE", 600);
  text.block.returnType = CValueType(kTypeString, 0);
  ASSERT_TRUE(text.bRun());
  EXPECT_EQ(text.result.nCode(), kTypeString);
  CRefString converted;
  ASSERT_EQ(text.result.nToRefString(&converted, 0), 0);
  EXPECT_EQ(std::u16string(converted.pszGet()), u"12");
  text.result.Clear(&text.context);
}

// Multiple values must be as many as the declared type counts (error
// 1009); a declared list of as many takes them.
TEST_F(DispatchLoopTest, MultipleReturnValuesAreCountedAndConverted) {
  CInterpreterHarness h;
  h.Load("OP_PUSH_INT32 1\nOP_PUSH_INT32 2\nOP_MAKE_LIST_139 2\nOP_RETURN_VALUE", 600);
  h.block.returnType = CValueType(kTypeInt32, 0);
  EXPECT_FALSE(h.bRun());
  EXPECT_EQ(gRaised.nCode, 1009);
  EXPECT_EQ(h.context.nStackDepth(), 0u);

  CInterpreterHarness two;
  two.Load("OP_PUSH_TYPED_CONST w:12 w:2 f64:3.0\nOP_PUSH_INT32 4\nOP_MAKE_LIST_139 2\nOP_RETURN_VALUE", 600);
  two.block.returnType = CValueType(kSlotList, 2);
  ASSERT_TRUE(two.bRun());
  ASSERT_EQ(two.result.nKind(), kSlotList);
  const auto* pBlock = two.result.Get<CStackEntry*>(0);
  ASSERT_EQ(two.result.Get<uint32_t>(4), 2u);
  EXPECT_EQ(pBlock[0].Get<double>(), 3.0);
  EXPECT_EQ(pBlock[1].Get<int32_t>(), 4);
  two.result.Clear(&two.context);
}

}  // namespace
