// The execution information items asked through byte code: fixed answers,
// the diagnostic values by number and the kinds that answer nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/values/TypeCodes.h"
#include "platform/DebugOutput.h"
#include "tests/vm/builtins/frame/BuiltinCallFixture.h"

namespace {

using namespace builtincalls;

constexpr uint32_t kExecutionInformation = 153;
constexpr int64_t kDiagnostics = 0x1000000;

class ExecutionInformationTest : public CBuiltinCallTest {
 protected:
  // Asks the kind, with the value when one is given; false when the run failed.
  bool bAsk(int64_t kind, const int32_t* value) {
    std::string arguments = "OP_PUSH_INT32 " + std::to_string(int32_t(kind));
    if (value) arguments += "\nOP_PUSH_INT32 " + std::to_string(*value);
    return bRunReturning(CallCode(arguments, value ? 2 : 1, kExecutionInformation, value ? 1 : 0));
  }
};

TEST_F(ExecutionInformationTest, FixedItemsAndTheItemsThatGiveNothing) {
  const int32_t eight = 8, nine = 9, ten = 10, eleven = 11;
  const struct {
    int64_t kind;
    const int32_t* value;
    uint16_t type;
    bool truth;
  } cases[] = {
      {14, nullptr, kTypeBoolean, false},
      {15, nullptr, kTypeBoolean, true},
      {15, &ten, kTypeBoolean, true},
      {16, nullptr, kTypeBoolean, false},  // no debugger connected
      {4096, nullptr, kTypeBoolean, false},
      {4097, nullptr, kTypeString, false},
      {kDiagnostics, &eight, kTypeBoolean, false},
      {kDiagnostics, &nine, kTypeBoolean, false},
      {kDiagnostics, &ten, kTypeString, false},
      {kDiagnostics, &eleven, kTypeString, false},
      {13, nullptr, kTypeString, false},
      {kDiagnostics + 5, nullptr, kTypeString, false},
  };
  for (const auto& c : cases) {
    const std::string what = std::to_string(c.kind) + "/" + (c.value ? std::to_string(*c.value) : "-");
    ASSERT_TRUE(bAsk(c.kind, c.value)) << what << " " << gRaised.nCode;
    ASSERT_EQ(h.result.nKind(), c.type) << what;
    if (c.type == kTypeBoolean) EXPECT_EQ(h.result.Get<int32_t>() != 0, c.truth) << what;
    else EXPECT_EQ(ResultText(), u"") << what;
  }
}

TEST_F(ExecutionInformationTest, TheClockItemsAreNumbersThatMoveOn) {
  const int32_t frequency = 2, counter = 3, ticks = 4;
  ASSERT_TRUE(bAsk(kDiagnostics, &frequency));
  ASSERT_EQ(h.result.nKind(), kTypeInt64);
  EXPECT_GT(h.result.Get<int64_t>(), 0);
  for (const int32_t* item : {&counter, &ticks}) {
    ASSERT_TRUE(bAsk(kDiagnostics, item));
    ASSERT_EQ(h.result.nKind(), kTypeInt64) << *item;
    const int64_t first = h.result.Get<int64_t>();
    ASSERT_TRUE(bAsk(kDiagnostics, item));
    EXPECT_GE(h.result.Get<int64_t>(), first) << *item;
  }
  const int32_t exceptionState = 1;
  ASSERT_TRUE(bAsk(kDiagnostics, &exceptionState));
  EXPECT_EQ(h.result.nKind(), kTypeInt32);
}

// The value that selects the item is read as an integer, whatever number
// or text it was given as; what reads as no integer counts as 0.
TEST_F(ExecutionInformationTest, TheValueSelectsTheItemAsAnInteger) {
  const struct {
    const char* value;  // the byte code that pushes it
    uint16_t type;      // of the answer: 2 is the counter frequency, 0 the empty text
  } cases[] = {
      {"OP_PUSH_INT32 2", kTypeInt64},
      {"OP_PUSH_TYPED_CONST w:9 w:2 i64:2", kTypeInt64},
      {"OP_PUSH_TYPED_CONST w:12 w:2 f64:2", kTypeInt64},
      {"OP_PUSH_TEXT t:\"2\" d:0", kTypeInt64},
      {"OP_PUSH_TEXT t:\"x\" d:0", kTypeString},
  };
  for (const auto& c : cases) {
    const std::string arguments = "OP_PUSH_INT32 " + std::to_string(int32_t(kDiagnostics)) + "\n" + c.value;
    ASSERT_TRUE(bRunReturning(CallCode(arguments, 2, kExecutionInformation, 1))) << c.value << " " << gRaised.nCode;
    EXPECT_EQ(h.result.nKind(), c.type) << c.value;
  }
}

std::vector<std::u16string> gDebugLines;
void KeepDebugLine(const char16_t* line) { gDebugLines.emplace_back(line); }

TEST_F(ExecutionInformationTest, TheValueReachesTheItemAsItWasGiven) {
  constexpr int64_t kDebugOutput = 0x1000002;
  const struct {
    const char* value;  // the byte code that pushes it
    uint16_t type;
    const char16_t* line;
  } cases[] = {
      {"OP_PUSH_TEXT t:\"Hello\" d:0", kTypeString, u"Hello"},
      {"OP_PUSH_TEXT t:\"\" d:0", kTypeString, u""},
      {"OP_PUSH_INT32 42", kTypeInt32, u"42"},
  };
  const platform::DebugOutputListener before = platform::SetDebugOutputListener(&KeepDebugLine);
  for (const auto& c : cases) {
    gDebugLines.clear();
    const std::string arguments = "OP_PUSH_INT32 " + std::to_string(int32_t(kDebugOutput)) + "\n" + c.value;
    ASSERT_TRUE(bRunReturning(CallCode(arguments, 2, kExecutionInformation, 1))) << c.value << " " << gRaised.nCode;
    EXPECT_EQ(h.result.nKind(), c.type) << c.value;
    EXPECT_EQ(ResultText(), c.line) << c.value;
    ASSERT_EQ(gDebugLines.size(), 1u) << c.value;
    EXPECT_EQ(gDebugLines[0], c.line) << c.value;
  }
  platform::SetDebugOutputListener(before);
  // A text where a number is read counts as no number: item 0, the current code.
  ASSERT_TRUE(bRunReturning(CallCode("OP_PUSH_INT32 3\nOP_PUSH_TEXT t:\"x\" d:0", 2, kExecutionInformation, 1)));
  EXPECT_EQ(h.result.nKind(), kTypeInt32);
}

}  // namespace
