#include <gtest/gtest.h>

#include "tests/vm/builtins/frame/BuiltinCallFixture.h"
#include "vm/Source/InterpreterHooks.h"
#include "vm/builtins/errors/ErrorFunctions.h"

namespace {

using namespace builtincalls;

constexpr uint32_t kRaiseFatal = 12, kRaiseNonFatal = 138, kErrorInfo = 10, kAssertions = 134;

std::string Code(int32_t code) { return "OP_PUSH_INT32 " + std::to_string(code); }
std::string CodeAndMessage(int32_t code, const char* message) {
  return Code(code) + "\nOP_PUSH_TEXT t:\"" + message + "\" d:0";
}

class ErrorFunctionsTest : public CBuiltinCallTest {
 protected:
  void TearDown() override {
    SetAssertionsOn(false);
    CBuiltinCallTest::TearDown();
  }
};

TEST_F(ErrorFunctionsTest, AFatalUserErrorStopsTheCodeWithItsCode) {
  struct SCase {
    int32_t code;
    int32_t raised;
  };
  const SCase cases[] = {{1, 1}, {42, 42}, {1000, 1000}, {0, 1097}, {1001, 1097}, {-5, 1097}};
  for (const SCase& c : cases) {
    gRaised = SRaised{};
    EXPECT_FALSE(bRunReturning(CallCode(Code(c.code), 1, kRaiseFatal, 0))) << c.code;
    EXPECT_EQ(gRaised.nCode, c.raised) << c.code;
    EXPECT_EQ(gRaised.nCount, 1);
  }
}

TEST_F(ErrorFunctionsTest, ANonFatalErrorLetsTheCodeGoOnAndCanBeRead) {
  // The error's code, its detail after the first line, its full text, then
  // an index past its nested errors.
  const std::string raise = CallCode(CodeAndMessage(77, "first"), 2, kRaiseNonFatal, 1) + "\nOP_POP\n";
  ASSERT_TRUE(bRunReturning(raise + CallCode("", 0, kErrorInfo, 0))) << gRaised.nCode;
  EXPECT_EQ(h.result.nKind(), 8);
  EXPECT_EQ(h.result.Get<int32_t>(), 77);
  ASSERT_TRUE(bRunReturning(raise + CallCode(Code(3), 1, kErrorInfo, 1)));
  EXPECT_EQ(ResultText(), u"");  // a message of one line has no detail
  ASSERT_TRUE(bRunReturning(raise + CallCode(Code(19), 1, kErrorInfo, 1)));
  EXPECT_NE(ResultText().find(u"first"), std::u16string::npos);
  ASSERT_TRUE(bRunReturning(raise + CallCode(Code(0) + "\n" + Code(-1), 2, kErrorInfo, 2)));
  EXPECT_EQ(h.result.nKind(), 16);
  EXPECT_EQ(ResultText(), u"");
  ASSERT_TRUE(bRunReturning(raise + CallCode(Code(0) + "\n" + Code(1), 2, kErrorInfo, 2)));
  EXPECT_EQ(h.result.Get<int32_t>(), 77);  // index 1 without nested errors: the error itself
}

TEST_F(ErrorFunctionsTest, ANonFatalCodeOutOfRangeIsRefused) {
  for (int32_t code : {0, 1001}) {
    gRaised = SRaised{};
    EXPECT_FALSE(bRunReturning(CallCode(Code(code), 1, kRaiseNonFatal, 0))) << code;
    EXPECT_EQ(gRaised.nCode, 1128);
  }
}

TEST_F(ErrorFunctionsTest, TheAssertionSwitchAnswersItsValueBefore) {
  ASSERT_TRUE(bRunReturning(CallCode("", 0, kAssertions, 0)));
  EXPECT_EQ(h.result.Get<int32_t>(), 0);
  ASSERT_TRUE(bRunReturning(CallCode(Code(1), 1, kAssertions, 1)));
  EXPECT_EQ(h.result.Get<int32_t>(), 0);
  EXPECT_TRUE(bAssertionsOn());
  ASSERT_TRUE(bRunReturning(CallCode(Code(0), 1, kAssertions, 1)));
  EXPECT_EQ(h.result.Get<int32_t>(), 1);
  EXPECT_FALSE(bAssertionsOn());
}

}  // namespace

namespace {

TEST(AssertionSwitchHook, TheInterpretersGuardsReadTheLanguagesSwitch) {
  ASSERT_EQ(InterpreterHooks().bAssertionsOn, &bAssertionsOn);
  SetAssertionsOn(true);
  EXPECT_TRUE(InterpreterHooks().bAssertionsOn());
  SetAssertionsOn(false);
  EXPECT_FALSE(InterpreterHooks().bAssertionsOn());
}

}  // namespace
