/*
 * Covers the small helpers that the built-in functions share: running a list of calls, naming an
 * element by number, deleting on request and pushing a text result. The naming test needs a
 * published machine with its components created, since names are looked up through it; the others
 * work on local values.
 */
#include <gtest/gtest.h>

#include "common/strings/CRefString.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/builtins/support/BuiltinSupport.h"
#include "vm/startup/components/ComponentManager.h"
#include "vm/startup/library/VirtualMachine.h"

namespace {

// Counts the calls of Answer, so a case can tell where the run stopped; it is set back to 0 before
// each run.
uint32_t gCalls = 0;
uint32_t Answer(const SCallList*, uintptr_t answer) noexcept {
  ++gCalls;
  return uint32_t(answer);
}

TEST(BuiltinSupport, RunsACallListUntilAMemberStops) {
  // Only the answer 1 lets the list go on: {1, 0, 1} stops after two calls, and 3 counts as a stop
  // although it is not zero. An empty list succeeds without a call.
  const struct {
    std::vector<uintptr_t> answers;
    bool result;
    uint32_t calls;
  } cases[] = {{{1, 2, 1}, true, 3}, {{1, 0, 1}, false, 2}, {{3}, false, 1}, {{}, true, 0}};
  for (const auto& c : cases) {
    std::vector<SCallListMember> members;
    for (uintptr_t a : c.answers) members.push_back({Answer, a});
    gCalls = 0;
    EXPECT_EQ(bRunCallList({members.data(), uint32_t(members.size())}), c.result);
    EXPECT_EQ(gCalls, c.calls);
  }
}

// The names come from the machine's elements as its component manager
// registered them, in the column of the run's language: French by default,
// English for another language.
TEST(BuiltinSupport, NamesTheMachinesElementsInTheRunsLanguage) {
  CVM vm(nullptr);
  // The machine is published before its components are created, and withdrawn at the end because
  // it is a local that dies with the test.
  CVM::Publish(&vm);
  CXError error;
  ASSERT_NE(vm.pCreateComponentManager(kManagerForLauncher, nullptr, 0, u"", &error), nullptr);
  const struct {
    uint32_t language;
    int32_t number;
    const char16_t* name;
  } cases[] = {{kLanguageFrench, 12, u"ErreurDéclenche"}, {kLanguageFrench, 17, u"FinProgramme"},
               {kLanguageEnglish, 17, u"EndProgram"},     {kLanguageFrench, 343, u""},
               {kLanguageFrench, -1, u""}};
  for (const auto& c : cases) {
    vm.SetMessageLanguage(c.language);
    CRefString name;
    ElementNameOfNumber(&name, c.number);
    EXPECT_EQ(std::u16string(name.pszGet() ? name.pszGet() : u""), c.name) << c.number;
  }
  CVM::Publish(nullptr);
}

TEST(BuiltinSupport, NamesNoElementPastTheLastNumber) {
  CRefString name;
  // The old text shows that a number out of range empties the name instead of leaving it as it
  // was.
  name.nAssignWideZ(u"old");
  ElementNameOfNumber(&name, 343);
  EXPECT_TRUE(name.bIsNull());
  ElementNameOfNumber(&name, -1);
  EXPECT_TRUE(name.bIsNull());
}

TEST(BuiltinSupport, DeletesOnlyWhenAsked) {
  auto* kept = new int(5);
  // With 0 the object stays alive and its pointer comes back, so the next line can still delete
  // it.
  EXPECT_EQ(DeleteIfAsked(kept, 0), kept);
  EXPECT_EQ(DeleteIfAsked(kept, 1), nullptr);
}

TEST(BuiltinSupport, PushesATextResult) {
  CExecContext context;
  ASSERT_TRUE(context.bReserveStack());
  CRefString text;
  text.nAssignWideZ(u"abc");
  const uint32_t depth = context.nStackDepth();
  ASSERT_TRUE(PushText(&context, text));
  EXPECT_EQ(context.nStackDepth(), depth + 1);
  EXPECT_FALSE(PushText(nullptr, text));
}

}  // namespace
