/*
 * Runs assembled calls to builtins 0 and 45 against a small project of three procedures and checks
 * which procedure ran, with what arguments, or which error was raised. SetUp builds the project
 * and attaches it to the harness context; a test then pushes a name and its arguments, runs the
 * call and reads the result or gRaised. The project has to stay attached while a call runs.
 */
#include <gtest/gtest.h>

#include "tests/vm/interpreter/support/ProcedureProject.h"
#include "tests/vm/builtins/frame/BuiltinCallFixture.h"
#include "vm/interpreter/calls/CallsByNameContext.h"
#include "vm/builtins/codecalls/CallsByName.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"

namespace {

using namespace builtincalls;
using sourcetest::CProcedureProject;
using sourcetest::Procedure;
using sourcetest::SProcedureSpec;

constexpr uint32_t kCallByName = 0, kCallByCompositeName = 45;

std::string Text(const std::string& text) { return "OP_PUSH_TEXT t:\"" + text + "\" d:0\n"; }

class CallsByNameTest : public CBuiltinCallTest {
 protected:
  void SetUp() override {
    CBuiltinCallTest::SetUp();
    // Sum adds its locals 0 and 1, so its result shows that both arguments arrived; Window and
    // Member answer distinct constants that tell which of them ran.
    project.Add(Procedure(u"Sum", u"", 1, "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_LOCAL_INT32 1\nOP_ADD_INT\nOP_RETURN_VALUE", 2));
    project.Add(Procedure(u"Window", u"", 2, "OP_PUSH_INT32 11\nOP_RETURN_VALUE"));
    project.Add(Procedure(u"Member", u"Window", 3, "OP_PUSH_INT32 22\nOP_RETURN_VALUE"));
    ASSERT_TRUE(project.bBuild());
    project.Attach(h.context);
  }
  void TearDown() override {
    // The context lets go of the code store and host while the project still lives: members are
    // destroyed after TearDown.
    h.context.m_pCodeStore = nullptr;
    h.context.m_pCodeHost = nullptr;
    CBuiltinCallTest::TearDown();
  }
  CProcedureProject project;
};

TEST_F(CallsByNameTest, TheNamedProcedureGetsTheFurtherArgumentsAndGivesItsResult) {
  for (int kind : {8, 9, 10}) {
    // Four arguments go to the builtin, two to Sum: the name and the kind are used up, and 30 + 12
    // gives 42.
    const std::string arguments = Text("Sum") + "OP_PUSH_INT32 " + std::to_string(kind) +
                                  "\nOP_PUSH_INT32 30\nOP_PUSH_INT32 12";
    ASSERT_TRUE(bRunReturning(CallCode(arguments, 4, kCallByName, 0))) << gRaised.nCode;
    EXPECT_EQ(h.result.Get<int32_t>(), 42);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
}

TEST_F(CallsByNameTest, KindZeroAndUnknownNamesAreRefused) {
  struct SCase {
    std::string name;
    int kind;
    int32_t error;
  };
  const SCase cases[] = {{"Sum", 0, int32_t(kErrProcessKindInvalid)}, {"Nowhere", 10, int32_t(kErrProcedureNotFound)}};
  for (const SCase& c : cases) {
    // gRaised outlives a run, so the first case's error could otherwise pass for the second's.
    gRaised = SRaised{};
    const std::string arguments = Text(c.name) + "OP_PUSH_INT32 " + std::to_string(c.kind) + "\nOP_PUSH_INT32 1";
    EXPECT_FALSE(bRunReturning(CallCode(arguments, 3, kCallByName, 0)));
    EXPECT_EQ(gRaised.nCode, c.error) << c.name;
  }
}

TEST_F(CallsByNameTest, CompositeNamesCallTheElementOrItsMember) {
  struct SCase {
    std::string name;
    int32_t result;
  };
  // The literal is split after the f4 escape because a hex escape takes all hex digits that
  // follow, and c is one.
  const SCase cases[] = {
      {"Window..PROCEDURE", 11}, {"Window..pr\xf4" "c", 11}, {"Window..Member", 22}, {"Window.Member", 22}, {"Window", 11}};
  for (const SCase& c : cases) {
    ASSERT_TRUE(bRunReturning(CallCode(Text(c.name), 1, kCallByCompositeName, 0))) << c.name << gRaised.nCode;
    EXPECT_EQ(h.result.Get<int32_t>(), c.result) << c.name;
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
  // This builtin takes no kind: after the name come the procedure's own arguments, 2 + 5 = 7.
  ASSERT_TRUE(bRunReturning(CallCode(Text("Sum") + "OP_PUSH_INT32 2\nOP_PUSH_INT32 5", 3, kCallByCompositeName, 0)));
  EXPECT_EQ(h.result.Get<int32_t>(), 7);
}

TEST_F(CallsByNameTest, ACompositeNameWithoutProcedureFails) {
  // An unknown element, a known element without that member, and an existing member name under an
  // unknown element.
  for (const char* name : {"Nothing", "Window..Absent", "Other.Member"}) {
    gRaised = SRaised{};
    EXPECT_FALSE(bRunReturning(CallCode(Text(name), 1, kCallByCompositeName, 0))) << name;
    EXPECT_EQ(gRaised.nCode, int32_t(kErrProcedureNotFound)) << name;
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
}

}  // namespace
