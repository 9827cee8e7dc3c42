/*
 * Runs the program-ending builtins as interpreted code and checks what they leave in the published
 * CVM and in the global end state. The fixture publishes its CVM before a test and withdraws it
 * afterwards. RunEnd executes one ending call, after which the tests read the message, the value
 * and the two end flags. That state outlasts a run, so tests that end repeatedly reset it in
 * between.
 */
#include <gtest/gtest.h>

#include "tests/vm/builtins/frame/BuiltinCallFixture.h"
#include "vm/builtins/programend/ProgramEnd.h"
#include "vm/startup/library/VirtualMachine.h"

namespace {

using namespace builtincalls;

constexpr uint32_t kEndWithTexts = 17, kEndWithError = 139, kEndMarkQuery = 254, kEndWithValue = 287;

class ProgramEndTest : public CBuiltinCallTest {
 protected:
  void SetUp() override {
    CBuiltinCallTest::SetUp();
    CVM::Publish(&vm);
    ClearEndMark();
  }
  void TearDown() override {
    CVM::Publish(nullptr);
    ClearEndMark();
    CBuiltinCallTest::TearDown();
  }
  // Runs the end call.
  void RunEnd(const std::string& call) {
    // The opcodes after the call only complete the code; neither the 5 nor the answer of bRun is
    // looked at.
    h.Load(call + "\nOP_POP\nOP_PUSH_INT32 5\nOP_RETURN_VALUE", 600);
    h.bRun();
  }
  CVM vm{nullptr};
};

TEST_F(ProgramEndTest, EndingWithTextsJoinsThemIntoTheEndMessage) {
  RunEnd(CallCode("OP_PUSH_TEXT t:\"done\" d:0\nOP_PUSH_INT32 4", 2, kEndWithTexts, 0));
  EXPECT_TRUE(vm.bEnding);
  EXPECT_EQ(vm.endMessage, u"done\r\n4");
  EXPECT_EQ(vm.nEndValue, 0u);
  EXPECT_TRUE(bProgramEnded());
  EXPECT_FALSE(bEndMarked());
}

// A boolean last argument is the end value, not a text; a boolean before
// it is joined as text like the others.
TEST_F(ProgramEndTest, ABooleanLastArgumentIsTheEndValue) {
  const std::string truth = "OP_PUSH_TYPED_CONST w:1 w:2 i64:1";
  struct SCase {
    const char* why;
    std::string arguments;
    int count;
    std::u16string message;
    uint32_t value;
  } const cases[] = {
      {"text, integer, true", "OP_PUSH_TEXT t:\"done\" d:0\nOP_PUSH_INT32 12\n" + truth, 3, u"done\r\n12", 1},
      {"true alone", truth, 1, u"", 1},
      {"true before a text", truth + "\nOP_PUSH_TEXT t:\"x\" d:0", 2, u"Vrai\r\nx", 0},
  };
  for (const SCase& c : cases) {
    // Left over from the previous case, these would let a call that did nothing pass.
    vm.bEnding = false;
    vm.endMessage.clear();
    ResetProgramEnd();
    RunEnd(CallCode(c.arguments, c.count, kEndWithTexts, 0));
    EXPECT_TRUE(vm.bEnding) << c.why;
    EXPECT_EQ(vm.nEndValue, c.value) << c.why;
    // With end value 0 only the joined tail is compared, so the wording of the boolean in front of
    // it is left open.
    if (c.value == 0) {
      EXPECT_NE(vm.endMessage.find(u"\r\nx"), std::u16string::npos) << c.why;
    } else {
      EXPECT_EQ(vm.endMessage, c.message) << c.why;
    }
  }
}

TEST_F(ProgramEndTest, EndingWithAValueSetsTheEndMark) {
  struct SCase {
    std::string arguments;
    int count;
    int syntax;
    uint32_t value;
  };
  const SCase cases[] = {{"", 0, 0, 0}, {"OP_PUSH_INT32 3", 1, 1, 3}};
  for (const SCase& c : cases) {
    vm.bEnding = false;
    ClearEndMark();
    ResetProgramEnd();
    RunEnd(CallCode(c.arguments, c.count, kEndWithValue, c.syntax));
    EXPECT_EQ(vm.nEndValue, c.value);
    EXPECT_TRUE(bEndMarked());
    EXPECT_TRUE(bProgramEnded());
  }
}

TEST_F(ProgramEndTest, TheEndMarkQueryAnswersTwoOnceMarked) {
  ASSERT_TRUE(bRunReturning(CallCode("", 0, kEndMarkQuery, 0)));
  EXPECT_EQ(h.result.Get<int32_t>(), kEndNotMarked);
  RunEnd(CallCode("", 0, kEndWithValue, 0));
  // Clears the ended state so that the query can run, but not the mark, which must survive for the
  // query to answer kEndMarked.
  ResetProgramEnd();
  ASSERT_TRUE(bRunReturning(CallCode("", 0, kEndMarkQuery, 0)));
  EXPECT_EQ(h.result.Get<int32_t>(), kEndMarked);
}

TEST_F(ProgramEndTest, EndingOnAnErrorKeepsItsMessage) {
  RunEnd(CallCode("OP_PUSH_TEXT t:\"broken\" d:0", 1, kEndWithError, 1));
  EXPECT_EQ(vm.endMessage, u"broken");
  EXPECT_TRUE(bProgramEnded());
}

}  // namespace
