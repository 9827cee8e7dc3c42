// The Null test of the service instruction (86): the null state of the
// value on top, or of the variable a reference designates, pushed as a
// boolean, negated by its operand byte.
#include <gtest/gtest.h>

#include <string>

#include "common/values/TypeCodes.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"

namespace {

using ServiceNullTestsTest = CRaisedErrorsTest;

TEST_F(ServiceNullTestsTest, TellsWhetherTheTopIsNull) {
  struct SCase {
    const char* why;
    const char* push;
    int nNegated;
    int32_t nResult;
  } const cases[] = {
      {"a zero integer", "OP_PUSH_INT32 0", 0, 1},
      {"a non-zero integer", "OP_PUSH_INT32 5", 0, 0},
      {"the null integer", "OP_PUSH_RAW_CONST w:0x108 d:5", 0, 1},
      {"a zero real", "OP_PUSH_TYPED_CONST w:12 w:2 f64:0", 0, 1},
      {"a real", "OP_PUSH_TYPED_CONST w:12 w:2 f64:1.5", 0, 0},
      {"an empty value", "OP_PUSH_EMPTY", 0, 1},
      {"negated: a non-zero integer", "OP_PUSH_INT32 5", 1, 1},
      {"negated: a zero integer", "OP_PUSH_INT32 0", 1, 0},
      {"a reference to a variable holding 0", "OP_REF_LOCAL 0", 0, 1},
      {"a reference to a variable holding 7", "OP_PUSH_INT32 7\nOP_STORE_LOCAL 0\nOP_REF_LOCAL 0", 0, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.why);
    CInterpreterHarness h;
    h.AddLocal(kTypeInt32);
    h.Load(std::string(c.push) + "\nOP_SERVICE b:86 b:" + std::to_string(c.nNegated) + "\nOP_RETURN_VALUE\n", 509);
    ASSERT_TRUE(h.bRun()) << gRaised.nCode;
    EXPECT_EQ(h.result.nKind(), kTypeBoolean);
    EXPECT_EQ(h.result.Get<int32_t>(), c.nResult);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
}

TEST_F(ServiceNullTestsTest, AVariableWhoseNullStateCannotBeHadIsRaised) {
  // A date variable holding a text that is no date: the test fails, the
  // raise stops the code.
  CInterpreterHarness h;
  h.AddLocal(kTypeDateText);
  h.Load("OP_PUSH_TEXT t:\"20241399\" d:0\nOP_STORE_LOCAL 0\nOP_REF_LOCAL 0\nOP_SERVICE b:86 b:0\n"
         "OP_RETURN_VALUE\n",
         600);
  EXPECT_FALSE(h.bRun());
  EXPECT_EQ(gRaised.nCode, 1104);
}

TEST_F(ServiceNullTestsTest, AnEmptyStackIsRefused) {
  CInterpreterHarness h;
  h.Load("OP_SERVICE b:86 b:0\nOP_RETURN_VALUE\n", 509);
  EXPECT_FALSE(h.bRun());
}

}  // namespace
