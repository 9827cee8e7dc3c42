// Counted loops as the compiler writes them: real loops over a real local
// counter (the version-8 form 4 and the older opcode 110, stepped by 119),
// limits taken from an enclosing loop's counter (kind 2), and the operand
// kinds this engine does not know, each reported with the place that met
// it.
#include <gtest/gtest.h>

#include <string>

#include "common/values/TypeCodes.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "vm/interpreter/errors/InterpreterErrors.h"

namespace {

using ForLoopTest = CRaisedErrorsTest;

std::string Real(double d) { return "OP_PUSH_TYPED_CONST w:12 w:2 f64:" + std::to_string(d) + "\n"; }

// Sums the real counter (local 0) into local 1 on every pass.
std::string RealLoop(const std::string& start, double dFrom, double dTo, double dStep) {
  return Real(0) + "OP_STORE_LOCAL 1\n" + Real(dFrom) + Real(dTo) + Real(dStep) + start + R"(
  body:
    OP_PUSH_LOCAL_REAL8 1
    OP_PUSH_LOCAL_REAL8 0
    OP_ADD_REAL
    OP_STORE_LOCAL 1
    OP_FOR_STEP_REAL @body
  exit:
    OP_PUSH_LOCAL_REAL8 1
    OP_RETURN_VALUE)";
}

TEST_F(ForLoopTest, RealLoopsStepTheirLocalCounter) {
  struct SCase {
    uint32_t nVersion;
    const char* pszStart;
    double dFrom, dTo, dStep, dSum;
  } const cases[] = {
      {600, "OP_FOR_START b:4 b:1 b:1 w:0 j:@exit", 0.5, 2.0, 0.5, 5.0},
      {509, "OP_FOR_START b:4 b:1 b:1 w:0 j:@exit", 0.5, 2.0, 0.5, 5.0},
      {509, "OP_FOR_START_REAL w:0 j:@exit", 0.5, 2.0, 0.5, 5.0},
      {102, "OP_FOR_START_REAL w:0 j:@exit", 0.5, 2.0, 0.5, 5.0},
      // A negative step counts down while the counter is not below the limit.
      {600, "OP_FOR_START b:4 b:1 b:1 w:0 j:@exit", 2.0, 0.5, -0.75, 3.75},
      // A start beyond the limit skips the body.
      {600, "OP_FOR_START b:4 b:1 b:1 w:0 j:@exit", 3.0, 2.0, 1.0, 0.0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nVersion << " " << c.pszStart << " from " << c.dFrom << " step " << c.dStep);
    CInterpreterHarness h;
    h.AddLocal(kTypeReal64);
    h.AddLocal(kTypeReal64);
    h.Load(RealLoop(c.pszStart, c.dFrom, c.dTo, c.dStep), c.nVersion);
    ASSERT_TRUE(h.bRun()) << gRaised.nCode;
    EXPECT_DOUBLE_EQ(h.result.Get<double>(), c.dSum);
    EXPECT_TRUE(h.code->m_savedLoops.empty());
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
}

TEST_F(ForLoopTest, ALimitOfKind2IsAnEnclosingLoopsCounter) {
  // for i = 1 to 3: for j = 1 to i: passes += 1
  CInterpreterHarness h;
  h.AddLocal(kTypeInt32);
  h.AddLocal(kTypeInt32);
  h.Load(R"(
    OP_PUSH_INT32 3
    OP_FOR_START b:1 b:1 b:1 j:@done
  outer:
    OP_PUSH_INT32 1
    OP_PUSH_INT32 1
    OP_FOR_START b:3 b:2 b:1 w:0 d:0 j:@next
  inner:
    OP_INC_LOCAL_INT32 1
    OP_FOR_STEP_INT @inner
  next:
    OP_FOR_STEP_INT @outer
  done:
    OP_PUSH_LOCAL_INT32 1
    OP_RETURN_VALUE)", 600);
  ASSERT_TRUE(h.bRun()) << gRaised.nCode;
  EXPECT_EQ(h.result.Get<int32_t>(), 6);
  EXPECT_TRUE(h.code->m_savedLoops.empty());
}

TEST_F(ForLoopTest, UnknownOperandKindsAreReportedByTheirPlace) {
  struct SCase {
    const char* pszCode;
    int nPlace;
  } const cases[] = {
      {"OP_FOR_START b:5 b:1 b:1 j:0", 26},                            // counter form
      {"OP_PUSH_INT32 3\nOP_FOR_START b:1 b:1 b:2 j:0", 27},           // a step with the own counter
      {"OP_PUSH_INT32 3\nOP_FOR_START b:1 b:7 b:1 j:0", 28},           // limit
      {"OP_PUSH_INT32 3\nOP_FOR_START b:1 b:2 b:1 d:1 j:0", 28},       // no such enclosing loop
      {"OP_PUSH_INT32 1\nOP_FOR_START b:3 b:1 b:7 w:0 j:0", 29},       // step
      {"OP_PUSH_INT32 1\nOP_FOR_START b:3 b:1 b:2 w:0 d:3 j:0", 29},  // no such enclosing loop
      {"OP_PUSH_TYPED_CONST w:12 w:2 f64:1\nOP_FOR_START b:4 b:2 b:1 w:0 j:0", 30},  // real limit
      {"OP_FOR_START b:4 b:1 b:2 w:0 j:0", 31},                        // real step
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszCode);
    gRaised = SRaised{};
    CInterpreterHarness h;
    h.AddLocal(kTypeReal64);
    h.Load(std::string(c.pszCode) + "\nOP_PUSH_INT32 0\nOP_RETURN_VALUE", 600);
    EXPECT_FALSE(h.bRun());
    EXPECT_EQ(gRaised.nCode, int32_t(kErrCodeNewer));
    EXPECT_NE(gRaised.details.find(u"UEL = " + std::u16string(1, u'0' + c.nPlace / 10) +
                                   std::u16string(1, u'0' + c.nPlace % 10)),
              std::u16string::npos)
        << std::string(gRaised.details.begin(), gRaised.details.end());
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
}

}  // namespace
