// Automation objects made from a class identifier and read through the
// call of described functions: the result slot owns the object, the errors
// stay non-fatal, and every reference taken is given back.
#include <gtest/gtest.h>

#include <string>

#include "tests/vm/builtins/frame/BuiltinCallFixture.h"
#include "tests/vm/native/automation/AutomationDoubles.h"
#include "vm/interpreter/native/AutomationObjects.h"
#include "vm/native/automation/AutomationCalls.h"
#include "vm/native/calls/NativeCallErrors.h"

namespace {

using namespace builtincalls;
using namespace automationdoubles;

constexpr uint32_t kCreateOfClass = 238, kDescribedCall = 90, kObjectValueSyntax = 3;
constexpr const char* kKnownClass = "12345678-9abc-def0-0123-456789abcdef";
constexpr int32_t kClassNotRegistered = int32_t(0x80040154);

std::string Text(const std::string& text) { return "OP_PUSH_TEXT t:\"" + text + "\" d:0\n"; }
std::string Create(const std::string& classId) { return CallCode(Text(classId), 1, kCreateOfClass, 0); }
std::string ValueOf(const std::string& object) { return CallCode(object, 1, kDescribedCall, kObjectValueSyntax); }

class AutomationObjectCallTest : public CBuiltinCallTest {
 protected:
  void SetUp() override {
    CBuiltinCallTest::SetUp();
    SetMachineAutomationGate(&gate);
  }
  void TearDown() override {
    ReleaseResult();
    SetMachineAutomationGate(nullptr);
    CBuiltinCallTest::TearDown();
  }
  // Runs the call, then returns 5: the errors are non-fatal.
  void RunThenFive(const std::string& call) {
    h.context.m_clError2.Reset();
    ASSERT_TRUE(bRunReturning(call + "\nOP_POP\nOP_PUSH_INT32 5")) << gRaised.nCode;
    EXPECT_EQ(h.result.Get<int32_t>(), 5);
  }
  int32_t LastError() { return h.context.m_clError2.nCode; }

  CFakeGate gate;
};

TEST_F(AutomationObjectCallTest, TheResultOwnsTheObjectOfAKnownClass) {
  for (const char* classId : {kKnownClass, "123456789ABCDEF00123456789ABCDEF"}) {
    SCOPED_TRACE(classId);
    ASSERT_TRUE(bRunReturning(Create(classId))) << gRaised.nCode;
    ASSERT_EQ(h.result.nKind(), kAutomationObjectSlot);
    EXPECT_EQ(pGetAutomationObject(&h.context, &h.result), &gate.object);
    EXPECT_EQ(gate.object.nRefs, 1) << "the slot holds the one reference";
    ReleaseResult();
    EXPECT_EQ(gate.object.nRefs, 0);
  }
  EXPECT_EQ(h.context.nStackDepth(), 0u);
}

TEST_F(AutomationObjectCallTest, RefusedOrMalformedIdentifiersGiveNoObject) {
  const struct {
    const char* classId;
    int32_t error;
    int creations;  // how often the object system is asked
    const char* why;
  } cases[] = {
      {"00000000-0000-0000-0000-000000000001", int32_t(kErrCreateInstanceFailed), 1, "well formed, not registered"},
      {"12345678-9abc-def0-0123-456789abcde", int32_t(kErrNotAGuid), 0, "one digit short"},
      {"12345678-9abc-def0-0123-456789abcdef0", int32_t(kErrNotAGuid), 0, "one digit too many"},
      {"{12345678-9abc-def0-0123-456789abcdef", int32_t(kErrNotAGuid), 0, "an opening brace"},
      {"{12345678-9abc-def0-0123-456789abcdef}", int32_t(kErrNotAGuid), 0, "braces"},
      {"12345678-9abc-def0-0123-456789abcdeg", int32_t(kErrNotAGuid), 0, "not hexadecimal"},
      {"", int32_t(kErrNotAGuid), 0, "empty"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    gate.nClassCreations = 0;
    RunThenFive(Create(c.classId));
    EXPECT_EQ(LastError(), c.error);
    EXPECT_EQ(gate.nClassCreations, c.creations);
    if (c.creations) {
      EXPECT_EQ(h.context.m_clError2.nSystemError, kClassNotRegistered);
    }
  }
  EXPECT_EQ(gate.object.nRefs, 1) << "no object was handed out";
}

TEST_F(AutomationObjectCallTest, ARefusedCreationGivesBackTheObjectMadeForIt) {
  gate.bObjectWithRefusal = true;
  RunThenFive(Create("00000000-0000-0000-0000-000000000001"));
  EXPECT_EQ(LastError(), int32_t(kErrCreateInstanceFailed));
  EXPECT_EQ(h.context.m_clError2.nSystemError, kClassNotRegistered);
  EXPECT_EQ(gate.object.nRefs, 0) << "released once, not kept";
}

TEST_F(AutomationObjectCallTest, WithoutAutomationSupportEveryCreationIs1166) {
  SetMachineAutomationGate(nullptr);
  for (const char* classId : {kKnownClass, "not an identifier"}) {
    SCOPED_TRACE(classId);
    RunThenFive(Create(classId));
    EXPECT_EQ(LastError(), int32_t(kErrNoInterfacePointer));
  }
  EXPECT_EQ(gate.nClassCreations, 0);
}

TEST_F(AutomationObjectCallTest, TheObjectsValueIsReadAndTheObjectReleasedOnce) {
  gate.object.bAnswerValue = true;
  ASSERT_TRUE(bRunReturning(ValueOf(Create(kKnownClass)))) << gRaised.nCode;
  EXPECT_EQ(h.result.Get<int32_t>(), kResult);
  ASSERT_EQ(gate.object.calls.size(), 1u);
  const SCall& call = gate.object.calls[0];
  EXPECT_EQ(call.form, 'B');
  EXPECT_EQ(call.nMember, 0) << "the object's own value";
  EXPECT_EQ(call.nArgs, 0);
  EXPECT_EQ(call.nResultFlag, 1) << "read, not written";
  EXPECT_EQ(gate.object.nRefs, 0) << "the argument's reference is given back with the argument";
  EXPECT_EQ(h.context.nStackDepth(), 0u);
}

TEST_F(AutomationObjectCallTest, AValueThatFailsOrIsNoObjectIsANonFatalError) {
  gate.object.nFailWith = 130002;
  RunThenFive(ValueOf(Create(kKnownClass)));
  EXPECT_EQ(LastError(), 2204) << "the component's number becomes the machine's";
  EXPECT_EQ(gate.object.nRefs, 0);
  RunThenFive(ValueOf("OP_PUSH_INT32 7\n"));
  EXPECT_EQ(LastError(), int32_t(kErrNoInterfacePointer));
}

}  // namespace
