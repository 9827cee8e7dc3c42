#include <gtest/gtest.h>

#include "tests/vm/builtins/frame/BuiltinCallFixture.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

using namespace builtincalls;

class BuiltinCallsTest : public CBuiltinCallTest {};

TEST_F(BuiltinCallsTest, ConstantAnswersWhateverTheArguments) {
  struct SCase {
    uint32_t element;
    int syntax;
    std::string arguments;
    int count;
    uint16_t kind;
    int32_t value;
  };
  const SCase cases[] = {
      {115, 0, "", 0, 1, 0},
      {342, 0, "OP_PUSH_INT32 5\nOP_PUSH_TEXT t:\"x\" d:0", 2, 1, 0},
      {189, 1, "OP_PUSH_INT32 1", 1, 1, 0},
      {113, 0, "", 0, 1, 1},
      {262, 0, "OP_PUSH_INT32 0", 1, 1, 1},
      {76, 0, "", 0, 8, 0},
      {114, 2, "OP_PUSH_INT32 9\nOP_PUSH_INT32 9", 2, 8, 0},
  };
  for (const SCase& c : cases) {
    ASSERT_TRUE(bRunReturning(CallCode(c.arguments, c.count, c.element, c.syntax))) << c.element;
    EXPECT_EQ(h.result.nKind(), c.kind) << c.element;
    EXPECT_EQ(h.result.Get<int32_t>(), c.value) << c.element;
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
  ASSERT_TRUE(bRunReturning(CallCode("OP_PUSH_INT32 3", 1, 155, 1)));
  EXPECT_EQ(h.result.nKind(), 16);
  EXPECT_EQ(ResultText(), u"");
}

TEST_F(BuiltinCallsTest, AnAbsentSettingAnswersFalseForKindTwoElseTheEmptyText) {
  struct SCase {
    int syntax;
    std::string arguments;
    uint16_t kind;
  };
  const SCase cases[] = {
      {0, "", 16},
      {1, "OP_PUSH_INT32 1", 16},
      {1, "OP_PUSH_INT32 2", 1},
      {1, "OP_PUSH_INT32 3", 16},
      {2, "OP_PUSH_INT32 2\nOP_PUSH_INT32 7", 1},
      {2, "OP_PUSH_INT32 0\nOP_PUSH_INT32 7", 16},
  };
  for (const SCase& c : cases) {
    ASSERT_TRUE(bRunReturning(CallCode(c.arguments, c.syntax, 167, c.syntax))) << c.arguments << " " << gRaised.nCode;
    EXPECT_EQ(h.result.nKind(), c.kind) << c.arguments;
    if (c.kind == 1) EXPECT_EQ(h.result.Get<int32_t>(), 0);
    if (c.kind == 16) EXPECT_EQ(ResultText(), u"");
  }
}

TEST_F(BuiltinCallsTest, TheResultReplacesTheArgumentsOnTheStack) {
  // Below the call a value stays; the call leaves one value in the place of
  // its first argument.
  h.Load("OP_PUSH_INT32 41\n" + CallCode("OP_PUSH_INT32 1\nOP_PUSH_INT32 2", 2, 113, 0) + "\nOP_POP\nOP_RETURN_VALUE",
         600);
  ASSERT_TRUE(h.bRun()) << gRaised.nCode;
  EXPECT_EQ(h.result.Get<int32_t>(), 41);
  EXPECT_EQ(h.context.nStackDepth(), 0u);
}

TEST_F(BuiltinCallsTest, NotAvailableSyntaxesStoreNothingAndTheCodeGoesOn) {
  for (uint32_t element : {100u, 101u, 190u, 263u, 333u}) {
    ASSERT_TRUE(bRunReturning(CallCode("OP_PUSH_INT32 1", 1, element, 0))) << element;
    EXPECT_EQ(h.result.nKind(), 0) << element;
  }
  ASSERT_TRUE(bRunReturning(CallCode("", 0, 214, 2)));
  EXPECT_EQ(gRaised.nCount, 0);
}

TEST_F(BuiltinCallsTest, SyntaxesWithoutHandlerAreRefused) {
  for (uint32_t element : {19u, 236u, 312u, 317u, 339u}) {
    gRaised = SRaised{};
    EXPECT_FALSE(bRunReturning(CallCode("", 0, element, 0))) << element;
    EXPECT_EQ(gRaised.nCode, int32_t(kErrFunctionNotOnPlatform)) << element;
  }
}

TEST_F(BuiltinCallsTest, NumbersWithoutFunctionAndSyntaxesPastTheLastAreRefused) {
  // Element 276 is no function: it has no syntax on this platform.
  EXPECT_FALSE(bRunReturning(CallCode("", 0, 276, 0)));
  EXPECT_EQ(gRaised.nCode, int32_t(kErrFunctionNotOnPlatform));
  gRaised = SRaised{};
  EXPECT_FALSE(bRunReturning(CallCode("", 0, 113, 1)));
  EXPECT_EQ(gRaised.nCode, int32_t(kErrNewerRuntimeNeeded));
}

}  // namespace
