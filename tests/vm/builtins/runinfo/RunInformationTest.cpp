#include <gtest/gtest.h>

#include "tests/vm/builtins/frame/BuiltinCallFixture.h"
#include "vm/builtins/runinfo/RunInformation.h"
#include "vm/code/project/RunSettings.h"
#include "vm/startup/library/VirtualMachine.h"

namespace {

using namespace builtincalls;

constexpr uint32_t kVersion = 44, kWithoutInterface = 93, kStandardOutput = 99, kAutomaticTest = 166;

class RunInformationTest : public CBuiltinCallTest {};

TEST_F(RunInformationTest, TheTextServiceGivesBackTheTextAfterTheNumber) {
  const struct {
    int count;
    std::string arguments;
    std::u16string text;
  } cases[] = {{0, "", u""}, {1, "OP_PUSH_INT32 3", u""}, {2, "OP_PUSH_INT32 3\nOP_PUSH_TEXT t:\"abc\" d:0", u"abc"}};
  for (const auto& c : cases) {
    ASSERT_TRUE(bRunReturning(CallCode(c.arguments, c.count, 6, c.count)));
    EXPECT_EQ(ResultText(), c.text) << c.count;
  }
}

TEST_F(RunInformationTest, TheSimulatedDateAndTimeOfTheRun) {
  const struct {
    int count;
    std::string arguments;
    uint32_t mode;
    std::u16string date, time;
  } cases[] = {
      {2, "OP_PUSH_TEXT t:\"2024010199\" d:0\nOP_PUSH_TEXT t:\"1230450009\" d:0", 3, u"20240101", u"123045000"},
      {2, "OP_PUSH_TEXT t:\"*\" d:0\nOP_PUSH_TEXT t:\"0800\" d:0", 2, u"", u"0800"},
      {1, "OP_PUSH_TEXT t:\"20991231\" d:0", 1, u"20991231", u""},
      {0, "", 0, u"", u""},  // cleared
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(bRunReturning(CallCode(c.arguments, c.count, 87, c.count)));
    const CRunSettings& settings = MachineRunSettings();
    EXPECT_EQ(settings.clockMode, c.mode) << c.arguments;
    EXPECT_EQ(settings.fixedDate, c.date) << c.arguments;
    EXPECT_EQ(settings.fixedTime, c.time) << c.arguments;
  }
}

TEST_F(RunInformationTest, TheVersionByKind) {
  struct SCase {
    int syntax;
    std::string arguments;
    std::u16string text;
  };
  const SCase cases[] = {
      {0, "", u"20.0.146.0"},
      {1, "OP_PUSH_INT32 0", u"20.0.146.0"},
      {1, "OP_PUSH_INT32 1", u"06F200051m"},
      {1, "OP_PUSH_INT32 2", u""},
      {1, "OP_PUSH_INT32 -1", u""},
  };
  for (const SCase& c : cases) {
    ASSERT_TRUE(bRunReturning(CallCode(c.arguments, c.syntax, kVersion, c.syntax)));
    EXPECT_EQ(h.result.nKind(), 16);
    EXPECT_EQ(ResultText(), c.text);
  }
}

TEST_F(RunInformationTest, FoldersNotKeptAnswerTheErrorText) {
  for (uint32_t element : {176u, 177u, 178u, 179u}) {
    ASSERT_TRUE(bRunReturning(CallCode("", 0, element, 0))) << element;
    EXPECT_EQ(ResultText(), std::u16string(1, char16_t(4)));
  }
  ASSERT_TRUE(bRunReturning(CallCode("OP_PUSH_INT32 2", 1, 177, 1)));
  EXPECT_EQ(ResultText(), std::u16string(1, char16_t(4)));
}

TEST_F(RunInformationTest, TheRunWithoutUserInterfaceAndTheAutomaticTest) {
  ASSERT_TRUE(bRunReturning(CallCode("", 0, kWithoutInterface, 0)));
  EXPECT_EQ(h.result.Get<int32_t>(), 0);
  InterpreterHooks().bNoUserInterface = true;
  ASSERT_TRUE(bRunReturning(CallCode("", 0, kWithoutInterface, 0)));
  EXPECT_EQ(h.result.Get<int32_t>(), 1);

  CVM vm(nullptr);
  CVM::Publish(&vm);
  struct SCase {
    uint32_t flags;
    int32_t answer;
  };
  const SCase cases[] = {{0, 0}, {kStartAutomaticTest, 1}, {kStartTestRunnerSelf, 1}, {kStartTestMode, 0}};
  for (const SCase& c : cases) {
    vm.nStartFlags = c.flags;
    ASSERT_TRUE(bRunReturning(CallCode("", 0, kAutomaticTest, 0)));
    EXPECT_EQ(h.result.Get<int32_t>(), c.answer) << c.flags;
  }
  CVM::Publish(nullptr);
}

TEST_F(RunInformationTest, AStandardOutputLineAnswersItsLength) {
  testing::internal::CaptureStdout();
  const bool ran = bRunReturning(CallCode("OP_PUSH_TEXT t:\"hello\" d:0", 1, kStandardOutput, 0));
  const std::string written = testing::internal::GetCapturedStdout();
  ASSERT_TRUE(ran);
  EXPECT_EQ(h.result.Get<int32_t>(), 7);
  EXPECT_EQ(written, "hello\r\n");
}

}  // namespace
