/*
 * Runs the check and assertion elements from byte code and looks at what they report. Each test
 * builds instruction text, runs it through bCall, and reads the outcome from a CShownRoad
 * installed for the purpose, from a message box hook, or from a fake element of the control
 * library. A check that does not hold still lets the call succeed; only an operand that cannot be
 * compared makes it fail. The road, the assertion switch, the option word and the published
 * machine are shared by the whole process, so whatever a test sets has to be put back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/MessageBox.h"
#include "tests/common/errors/TestMessages.h"
#include "tests/vm/interpreter/support/ElementCallFixture.h"
#include "tests/vm/builtins/frame/BuiltinCallFixture.h"
#include "tests/vm/variables/arrays/ArrayTestSupport.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/builtins/errors/ErrorFunctions.h"
#include "vm/builtins/trace/TraceWriters.h"
#include "vm/builtins/checks/CheckFunctions.h"
#include "vm/builtins/checks/MachineCheckRoad.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/variables/arrays/Array.h"

namespace {

using namespace builtincalls;

// Keeps what reaches the assertion display.
struct CShownRoad : ICheckFailureRoad {
  // No to both this and bDebugging leaves the display as the only destination, so every failure
  // arrives in ShowAssertion.
  bool bHasRecorder() noexcept override { return false; }
  void Record(const std::u16string&) noexcept override {}
  bool bDebugging() noexcept override { return false; }
  void CallDebugElement(CExecContext*, int32_t, const std::u16string&) noexcept override {}
  void ShowAssertion(CExecContext*, const std::u16string& text) noexcept override { shown.push_back(text); }
  std::u16string FormatReport(CExecContext*, const std::u16string& text, int32_t nInteger,
                              int32_t nArguments) noexcept override {
    nLastInteger = nInteger;
    nLastArguments = nArguments;
    // Returned unchanged so that the cases can compare exact texts; only the numbers passed along
    // are kept.
    return text;
  }
  int32_t nLastInteger = 0;
  int32_t nLastArguments = 0;
  std::vector<std::u16string> shown;
};

class CheckCallsTest : public CBuiltinCallTest {
 protected:
  void SetUp() override {
    CBuiltinCallTest::SetUp();
    // The second operand, the expected one, fills %1: checking 1 against 2 gives "attendu 2,
    // obtenu 1".
    testmessages::Set(kMsgValuesDiffer, "attendu %1, obtenu %2");
    testmessages::Set(kMsgValuesEqual, "égaux %1 et %2");
    testmessages::Set(kMsgNotTrue, "pas vrai : %1");
    testmessages::Set(kMsgNotFalse, "pas faux : %1");
    testmessages::Set(kMsgNotEmpty, "pas vide");
    testmessages::Set(kMsgEmpty, "vide");
  }
  // The roads are locals of the tests, so the shared pointer must not outlive them.
  void TearDown() override { SetCheckFailureRoad(nullptr); }
  bool bCall(uint32_t element, const std::string& arguments, int count, int syntax = 0) {
    return bRunReturning(CallCode(arguments, count, element, syntax));
  }

  testmessages::ScopedVmModule module;
};

TEST_F(CheckCallsTest, EachCheckReportsOnlyWhatDoesNotHold) {
  // The last two fields are what FormatReport receives; they stay 0, the road's starting value,
  // when it is not asked. After the checked values may come an integer, then a message with its
  // own parameters. With "vu %1" and 7 there is no leading integer, so 1 is used and the message
  // becomes "vu 7"; with 5 and "m" the integer is 5 and the argument count one higher.
  struct SCase {
    uint32_t element;
    const char* arguments;
    int count;
    const char16_t* shown;  // null: nothing reported
    int32_t integer;
    int32_t reportArguments;
  } cases[] = {
      {268, "OP_PUSH_INT32 1\nOP_PUSH_INT32 1", 2, nullptr, 0, 0},
      {268, "OP_PUSH_INT32 1\nOP_PUSH_INT32 2", 2, u"attendu 2, obtenu 1", 0, 0},
      {268, "OP_PUSH_INT32 1\nOP_PUSH_INT32 2\nOP_PUSH_TEXT t:\"vu %1\" d:0\nOP_PUSH_INT32 7", 4,
       u"attendu 2, obtenu 1\r\nvu 7", 1, 4},
      {268, "OP_PUSH_INT32 1\nOP_PUSH_INT32 2\nOP_PUSH_INT32 5\nOP_PUSH_TEXT t:\"m\" d:0", 4,
       u"attendu 2, obtenu 1\r\nm", 5, 5},
      {269, "OP_PUSH_INT32 3\nOP_PUSH_INT32 3", 2, u"égaux 3 et 3", 0, 0},
      {269, "OP_PUSH_INT32 3\nOP_PUSH_INT32 4", 2, nullptr, 0, 0},
      {270, "OP_PUSH_INT32 0", 1, nullptr, 0, 0},
      {270, "OP_PUSH_TEXT t:\"x\" d:0\nOP_PUSH_TEXT t:\"m\" d:0", 2, u"pas vide\r\nm", 1, 3},
      {271, "OP_PUSH_TEXT t:\"\" d:0\nOP_PUSH_INT32 2\nOP_PUSH_TEXT t:\"m\" d:0", 3, u"vide\r\nm", 2, 4},
      {271, "OP_PUSH_INT32 4", 1, nullptr, 0, 0},
      {272, "OP_PUSH_INT32 0", 1, u"pas vrai : 0", 0, 0},
      {273, "OP_PUSH_INT32 0", 1, nullptr, 0, 0},
      {273, "OP_PUSH_INT32 1", 1, u"pas faux : 1", 0, 0},
      {303, "OP_PUSH_TEXT t:\"echec %1 %2\" d:0\nOP_PUSH_INT32 9\nOP_PUSH_TEXT t:\"z\" d:0", 3, u"echec 9 z", 0, 0},
      {303, "OP_PUSH_INT32 4", 1, u"4", 0, 0},  // a lone integer is the message
      {303, "OP_PUSH_TEXT t:\"\" d:0", 1, u"", 0, 0},
  };
  for (const SCase& c : cases) {
    // A new road for each case, so that the list of shown texts starts empty and the numbers at 0.
    CShownRoad road;
    SetCheckFailureRoad(&road);
    ASSERT_TRUE(bCall(c.element, c.arguments, c.count)) << c.element << " " << c.arguments;
    // Null and u"" differ: element 303 with an empty text does report, and what it shows is the
    // empty text.
    if (!c.shown) {
      EXPECT_TRUE(road.shown.empty()) << c.element << " " << c.arguments;
      continue;
    }
    ASSERT_EQ(road.shown.size(), 1u) << c.element << " " << c.arguments;
    EXPECT_EQ(road.shown[0], c.shown) << c.element << " " << c.arguments;
    EXPECT_EQ(road.nLastInteger, c.integer) << c.element << " " << c.arguments;
    EXPECT_EQ(road.nLastArguments, c.reportArguments) << c.element << " " << c.arguments;
  }
}

// 268 with a list of values compares the array with it and reports the
// difference the comparison describes; a value that is no array is refused
// as an operand of "=" and nothing is reported.
TEST_F(CheckCallsTest, AnArrayIsCheckedAgainstAListOfValues) {
  testmessages::Set(kMsgListDimensionSize, "dimension %1!d! : %2!d! et %3!d!");
  testmessages::Set(kMsgListElement, "élément %1!d!");
  arraytest::CHeldArray list(8, {3});
  list.SetInts({5, 6, 7});
  // The first local added, hence the OP_REF_LOCAL 0 in the cases.
  h.AddObjectLocal(4130, list.get());
  // The service's d is the number of values pushed just before it. They become one list, so the
  // call counts two arguments, the array and the list, whatever the list's length.
  const std::string three = "OP_PUSH_INT32 5\nOP_PUSH_INT32 6\nOP_PUSH_INT32 7\nOP_SERVICE b:4 d:3";
  const struct {
    const char* what;
    std::string arguments;
    bool bDone;
    const char16_t* shown;  // null: nothing reported
    int32_t nError;
  } cases[] = {
      {"the same values", "OP_REF_LOCAL 0\n" + three, true, nullptr, 0},
      {"one element differs", "OP_REF_LOCAL 0\nOP_PUSH_INT32 5\nOP_PUSH_INT32 9\nOP_PUSH_INT32 7\nOP_SERVICE b:4 d:3",
       true, u"élément 2", 0},
      {"one value short", "OP_REF_LOCAL 0\nOP_PUSH_INT32 5\nOP_PUSH_INT32 6\nOP_SERVICE b:4 d:2", true,
       u"dimension 1 : 2 et 3", 0},
      {"no array", "OP_PUSH_INT32 5\n" + three, false, nullptr, 1163},
  };
  for (const auto& c : cases) {
    // Positions in the reports count from 1: 9 in place of 6 is "élément 2", and two values
    // against three elements give "dimension 1 : 2 et 3".
    CShownRoad road;
    SetCheckFailureRoad(&road);
    // Cleared for each case, because the cases that succeed expect a code of 0.
    gRaised = SRaised{};
    EXPECT_EQ(bCall(268, c.arguments, 2), c.bDone) << c.what;
    EXPECT_EQ(gRaised.nCode, c.nError) << c.what;
    if (!c.shown) {
      EXPECT_TRUE(road.shown.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(road.shown.size(), 1u) << c.what;
    EXPECT_EQ(road.shown[0], c.shown) << c.what;
  }
  EXPECT_EQ(list.Ints(), (std::vector<int32_t>{5, 6, 7})) << "the array is only read";
}

TEST_F(CheckCallsTest, MissingValuesReportNothing) {
  CShownRoad road;
  SetCheckFailureRoad(&road);
  // One value where 268 needs two, and none at all for 272 and 303: the calls still succeed, with
  // no failure to show.
  EXPECT_TRUE(bCall(268, "OP_PUSH_INT32 1", 1));
  EXPECT_TRUE(bCall(272, "", 0));
  EXPECT_TRUE(bCall(303, "", 0));
  EXPECT_TRUE(road.shown.empty());
}

// The assertion shows its message when the condition is false and
// assertions are on (their switch or the trace switch), unless the machine
// runs assertions only where a debugger is linked.
TEST_F(CheckCallsTest, AnAssertionIsShownOnlyWhenItApplies) {
  struct SCase {
    int condition;
    bool assertions;
    bool traceSwitch;
    uint32_t optionWord;
    bool shown;
  } cases[] = {
      {0, true, false, 0, true},
      {1, true, false, 0, false},
      {0, false, false, 0, false},
      {0, false, true, 0, true},
      {0, true, false, kOptionForcedAssertionsOnly, false},
  };
  const uint32_t savedOptions = InterpreterHooks().nOptionWord;
  for (const SCase& c : cases) {
    CShownRoad road;
    SetCheckFailureRoad(&road);
    SetAssertionsOn(c.assertions);
    // Must come before the call to element 188 below: it turns off the trace switch that an
    // earlier case may have set, which would make assertions apply here too.
    ResetTraceWriters();
    if (c.traceSwitch) {
      ASSERT_TRUE(bRunReturning(CallCode("OP_PUSH_INT32 " + std::to_string(kTraceSwitchFlag), 1, 188, 1)));
    }
    // Set only around the call under test. It is restored before the next ASSERT, which leaves the
    // function when it fails and would otherwise carry the changed options into later tests.
    InterpreterHooks().nOptionWord = c.optionWord;
    const std::string arguments = "OP_PUSH_INT32 " + std::to_string(c.condition) + "\nOP_PUSH_TEXT t:\"m\" d:0";
    EXPECT_TRUE(bCall(133, arguments, 2, 1));
    InterpreterHooks().nOptionWord = savedOptions;
    ASSERT_EQ(road.shown.size(), c.shown ? 1u : 0u) << c.condition << c.assertions << c.traceSwitch << c.optionWord;
    if (c.shown) {
      EXPECT_EQ(road.shown[0], u"m");
    }
  }
  SetAssertionsOn(false);
  ResetTraceWriters();
}

// Stands in for the real box: it adds the text to the list passed as context and answers OK at
// once, so the test never waits for a click.
int32_t nCountBox(void* context, uint32_t, std::u16string_view text, std::u16string_view, uint32_t) {
  static_cast<std::vector<std::u16string>*>(context)->emplace_back(text);
  return platform::kMessageBoxResultOk;
}

// The machine's road outside automated-test runs: the failure is shown in
// a message box, except in a run without user interface; nor does an
// automated-test run show an assertion's box: nothing may wait for a person.
TEST_F(CheckCallsTest, TheMachineRoadShowsABoxOnlyWithAUserInterface) {
  // No test road is installed here, so the failures take the machine's own one.
  CVM vm(nullptr);
  CVM::Publish(&vm);
  std::vector<std::u16string> boxes;
  // The hook holds the address of boxes, so the saved one must be put back before that local goes
  // away.
  const platform::MessageBoxHook savedBox = platform::InstallMessageBoxHook({&nCountBox, &boxes});
  const bool savedNoInterface = InterpreterHooks().bNoUserInterface;
  // Two failing checks, but only the first runs with an interface, which accounts for the single
  // box expected below.
  for (const bool noInterface : {false, true}) {
    InterpreterHooks().bNoUserInterface = noInterface;
    EXPECT_TRUE(bCall(268, "OP_PUSH_INT32 1\nOP_PUSH_INT32 2", 2));
  }
  InterpreterHooks().bNoUserInterface = savedNoInterface;
  // The box is the assertion window: the failure's text, then the stack.
  ASSERT_EQ(boxes.size(), 1u);
  // A search from position 0 that must answer 0 is a prefix test; the stack listed after the
  // heading is left unchecked.
  EXPECT_EQ(boxes[0].rfind(u"Informations :\r\nattendu 2, obtenu 1\r\n\r\nPile :\r\n", 0), 0u);
  // An assertion shows its box in a plain run, not in an automated-test run.
  SetAssertionsOn(true);
  // Three assertions fail but only the run with flags 0 adds a box, taking the count from 1 to 2.
  for (const uint32_t flags : {0u, 0x200u, 0x1000u}) {
    vm.nStartFlags = flags;
    EXPECT_TRUE(bCall(133, "OP_PUSH_INT32 0\nOP_PUSH_TEXT t:\"m\" d:0", 2, 1));
  }
  SetAssertionsOn(false);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].rfind(u"Informations :\r\nm\r\n\r\nPile :\r\n", 0), 0u);
  platform::InstallMessageBoxHook(savedBox);
  CVM::Publish(nullptr);
}

// Automated-test runs hand the failure to element 54 of the control library
// through the context's element table, with the integer and the text; the
// stack is left as it was.
TEST(MachineCheckRoadTest, AutomatedTestRunsCallElement54OfTheControlLibrary) {
  elementcalls::SElementCallHarness e{static_cast<int32_t>(kCheckDebugComponent)};
  struct SSeen {
    int calls = 0;
    int32_t integer = 0;
    std::u16string text;
  } seen;
  const std::vector<uint32_t> signature = {0, 8, 16};
  // Elements are numbered in the order they are added, so all the numbers up to and including the
  // wanted one have to be filled: 55 entries for element 54.
  for (uint32_t n = 0; n <= kCheckDebugElement; ++n) {
    e.component.Add({{signature, 2}}, [&](CElementCallRecord* pCall, CComponentBase*, void** arguments) {
      // The lower numbers are mere fillers and must not count as calls.
      if (pCall->nElement != kCheckDebugElement) return;
      ++seen.calls;
      seen.integer = elementcalls::Int32Argument(arguments, 0);
      CRefString text;
      // m_pStackTop points just past the last entry, so -1 is the top one. The text is read from
      // there while the integer comes from the argument array.
      pCall->pContext->m_pStackTop[-1].nToRefString(&text, 0);
      seen.text = text.pszGet() ? text.pszGet() : u"";
    });
  }
  CVM vm(nullptr);
  CVM::Publish(&vm);
  std::vector<std::u16string> boxes;
  const platform::MessageBoxHook savedBox = platform::InstallMessageBoxHook({&nCountBox, &boxes});
  for (const uint32_t flags : {0x200u, 0x1000u}) {
    vm.nStartFlags = flags;
    ReportCheckFailure(&e.h.context, u"echec", 6, nullptr, 2);
    // Checked after each call, as an entry left behind by the first would still be there for the
    // second.
    EXPECT_EQ(e.h.context.nStackDepth(), 0u) << flags;
  }
  // One call for each of the two flag values, and no box in either.
  EXPECT_EQ(seen.calls, 2);
  EXPECT_EQ(seen.integer, 6);
  EXPECT_EQ(seen.text, u"echec");
  EXPECT_TRUE(boxes.empty());
  platform::InstallMessageBoxHook(savedBox);
  CVM::Publish(nullptr);
}

}  // namespace
