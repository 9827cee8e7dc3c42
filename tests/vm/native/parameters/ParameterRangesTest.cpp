// The running procedure's parameters by position at the edges of their
// range: the last parameter and one past it, ranges that reach exactly to
// the end and one further, and the errors of malformed ranges.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "tests/vm/interpreter/support/ThreeParameterRun.h"

namespace {

using sourcetest::CountAfter;
using sourcetest::Int;
using sourcetest::SThreeParameterRun;

using ParameterRangesTest = CRaisedErrorsTest;

// Parameters are numbered from 1 to 3. A range that runs past 3 is cut there: the first four give
// 3 values, and two counted from the last give 1. A start of 4 gives an empty range and no error.
TEST_F(ParameterRangesTest, RangesStopAtTheLastParameter) {
  struct SCase {
    const char* pszWhat;
    std::string body;
    // The first case pushes no range, so its 0 is the value of parameter 3 itself. Elsewhere the w
    // operand is added to the count: 0 + 7 gives 7, and 1 + 100 gives 101.
    int32_t nResult;  // the count pushed plus the operand
  } const cases[] = {
      {"value of the last", Int(3) + "OP_SERVICE b:40\nOP_RETURN_VALUE\n", 0},
      {"first three, exactly all", Int(3) + "OP_SERVICE b:45 w:0\n" + CountAfter(3), 3},
      {"first four, one past", Int(4) + "OP_SERVICE b:45 w:0\n" + CountAfter(3), 3},
      {"from the last", Int(3) + "OP_SERVICE b:44 w:0\n" + CountAfter(1), 1},
      {"from one past the last", Int(4) + "OP_SERVICE b:44 w:7\n" + CountAfter(0), 7},
      {"one counted from the last", Int(3) + Int(1) + "OP_SERVICE b:46 w:0\n" + CountAfter(1), 1},
      {"two counted from the last", Int(3) + Int(2) + "OP_SERVICE b:46 w:0\n" + CountAfter(1), 1},
      {"between first and last", Int(1) + Int(3) + "OP_SERVICE b:47 w:0\n" + CountAfter(3), 3},
      {"between first and one past", Int(1) + Int(4) + "OP_SERVICE b:47 w:0\n" + CountAfter(3), 3},
      {"between a start and itself", Int(2) + Int(2) + "OP_SERVICE b:47 w:100\n" + CountAfter(1), 101},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    // The record of raised errors is shared by the cases, so it is reset before each run.
    gRaised = SRaised{};
    auto run = std::make_unique<SThreeParameterRun>();
    ASSERT_TRUE(run->bRun(c.body)) << gRaised.nCode;
    EXPECT_EQ(gRaised.nCount, 0);
    EXPECT_EQ(run->h.result.Get<int32_t>(), c.nResult);
    // The pushed range must be fully consumed by the time the procedure has returned.
    EXPECT_EQ(run->h.context.nStackDepth(), 0u);
  }
}

// Single parameters accept only 1 to 3 and raise 1144 otherwise. Ranges raise 1145 for a start or
// first count below 1, 1146 for a negative count and 1147 for an end before the start. Between 0
// and 1 the end is in order, so the start decides.
TEST_F(ParameterRangesTest, NumbersOutsideTheRangeAreRefused) {
  struct SCase {
    const char* pszWhat;
    std::string body;
    int32_t nError;
  } const cases[] = {
      {"value one past the last", Int(4) + "OP_SERVICE b:40\nOP_RETURN_VALUE\n", 1144},
      {"object one past the last", Int(4) + "OP_SERVICE b:41\nOP_RETURN_VALUE\n", 1144},
      {"assignment one past the last", Int(7) + Int(4) + "OP_SERVICE b:49\nOP_RETURN_VALUE\n", 1144},
      {"object of number 0", Int(0) + "OP_SERVICE b:41\nOP_RETURN_VALUE\n", 1144},
      {"first none", Int(0) + "OP_SERVICE b:45 w:0\nOP_RETURN_VALUE\n", 1145},
      {"from a negative start", Int(-1) + "OP_SERVICE b:44 w:0\nOP_RETURN_VALUE\n", 1145},
      {"counted from 0", Int(0) + Int(1) + "OP_SERVICE b:46 w:0\nOP_RETURN_VALUE\n", 1145},
      {"a negative count", Int(1) + Int(-1) + "OP_SERVICE b:46 w:0\nOP_RETURN_VALUE\n", 1146},
      {"between 2 and 1", Int(2) + Int(1) + "OP_SERVICE b:47 w:0\nOP_RETURN_VALUE\n", 1147},
      {"between 0 and 1", Int(0) + Int(1) + "OP_SERVICE b:47 w:0\nOP_RETURN_VALUE\n", 1145},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    gRaised = SRaised{};
    auto run = std::make_unique<SThreeParameterRun>();
    run->bRun(c.body);
    EXPECT_EQ(gRaised.nCode, c.nError);
    // The error must be raised once and not a second time while the run ends.
    EXPECT_EQ(gRaised.nCount, 1);
  }
}

TEST_F(ParameterRangesTest, AnAssignmentToTheLastParameterIsReadBack) {
  auto run = std::make_unique<SThreeParameterRun>();
  // Service 49 takes the value below the parameter number, so 11 is pushed before 3. The number is
  // pushed again for the read because the assignment consumed it.
  ASSERT_TRUE(run->bRun(Int(11) + Int(3) + "OP_SERVICE b:49\n" + Int(3) + "OP_SERVICE b:40\nOP_RETURN_VALUE\n"));
  EXPECT_EQ(run->h.result.Get<int32_t>(), 11);
  EXPECT_EQ(run->h.context.nStackDepth(), 0u);
}

}  // namespace
