// The table operations that run with, or drop, the call set-up a component
// left pending: element code run with it, a language element called in a
// nested execution with it, and the set-up dropped.
#include <gtest/gtest.h>

#include <utility>

#include "common/values/TypeCodes.h"
#include "tests/vm/interpreter/support/ElementCallFixture.h"
#include "tests/vm/interpreter/support/ProcedureProject.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "tests/vm/interpreter/support/TestProject.h"
#include "vm/interpreter/elements/ElementCode.h"
#include "vm/interpreter/context/IExecContext.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/events/PendingRuns.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/interpreter/project/ProjectLink.h"

namespace {

using sourcetest::CProcedureProject;
using sourcetest::CTestProject;
using sourcetest::Procedure;
using namespace elementcalls;

constexpr uint32_t kEventCode = 0x00010001;
// Only the addresses matter: they mark elements that can be told apart and are never read as
// numbers.
int anElements[3];

// Records that a run has ended, with the argument passed and the context's reference count at that
// moment. The count has to be taken inside the call, as the context has dropped its extra
// reference by the time the run returns.
class CNotify final : public IRunNotify {
 public:
  void OnRunEnded(void* pArgument) noexcept override {
    ++nCalls;
    pLast = pArgument;
    if (pContext) nContextRefs = pContext->m_nRefCount.load();
  }
  int nCalls = 0;
  // Starts with an address that is not null, so a null found later proves that OnRunEnded() stored
  // it.
  void* pLast = &nCalls;
  // The context's references while it tells the interface.
  const CExecContext* pContext = nullptr;
  int32_t nContextRefs = 0;
};

// Works on its own parameter, so the conversion does not change the type of the caller's value. It
// answers -2 when the value cannot be converted.
int32_t nIntOf(CTypedValue value) {
  int32_t n = -2;
  if (value.nConvert(kTypeInt32, 0, nullptr) == 0) value.nGetInt32(&n);
  return n;
}

// Leaves a call set-up pending in the context, as a component fills it.
void LeavePendingSetup(CExecContext& context, CTypedValue* pResult) {
  context.SetCallSetupFromOutside();
  context.SetCallSetupEventElement(&anElements[0]);
  // The context keeps the address, so the value must live until the set-up is used or dropped.
  context.SetSetupResultValue(pResult);
}

// Looks at both places a set-up lives in: the m_clCallSetup record and the two result pointers
// beside it. A leftover in either would reach the next call.
void ExpectNothingPending(const CExecContext& context) {
  EXPECT_EQ(context.m_clCallSetup.nFlags, 0u);
  EXPECT_EQ(context.m_clCallSetup.pElement, nullptr);
  EXPECT_EQ(context.m_clCallSetup.pEventElement, nullptr);
  EXPECT_EQ(context.m_pSetupResultValue, nullptr);
  EXPECT_EQ(context.m_pSetupResultTarget, nullptr);
}

class PendingRunsTest : public CRaisedErrorsTest {
 protected:
  void SetUp() override {
    CRaisedErrorsTest::SetUp();
    // Add1(x), of element 1: x + 1.
    project.Add(
        Procedure(u"Add1", u"Win", 1, "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 1\nOP_ADD_INT\nOP_RETURN_VALUE", 1));
    // The project is built before it is attached, and the attached context then gets the notify
    // interface whose calls the tests count.
    ASSERT_TRUE(project.bBuild());
    project.Attach(h.context);
    h.context.SetNotifyInterface(&notify);
    notify.pContext = &h.context;
  }

  CProcedureProject project;
  CInterpreterHarness h;
  CNotify notify;
};

TEST_F(PendingRunsTest, ElementCodeRunsWithThePendingSetupAndTheNotifyInterfaceIsTold) {
  // The first case pushes 41 and Add1 answers 42. The second names an element without code, which
  // still pops the argument and tells the interface. The third runs Add1 with an empty stack and
  // fails.
  struct SCase {
    const char* pszWhy;
    uint32_t nElement;
    uint32_t nCount;  // arguments pushed: 41 each
    int32_t nOutcome;
    int32_t nResult;  // in the set-up's result value, -1 none
    bool bError;
  } const cases[] = {
      {"the code runs on its argument", 1, 1, kElementCodeRun, 42, false},
      {"no code of these numbers is not an error", 7, 1, kElementCodeNone, -1, false},
      {"a code run without its argument fails", 1, 0, kElementCodeFailed, -1, true},
  };
  CExecContext& c = h.context;
  for (const SCase& test : cases) {
    SCOPED_TRACE(test.pszWhy);
    for (uint32_t i = 0; i < test.nCount; ++i) ASSERT_TRUE(c.bPushInt32(41, nullptr));
    // A new value for each case: type 0 after the run means that no result was delivered, shown as
    // -1 in the table.
    CTypedValue value;
    LeavePendingSetup(c, &value);
    CXError error;
    const int nCallsBefore = notify.nCalls;
    const int32_t nRefsBefore = c.m_nRefCount.load();
    EXPECT_EQ(static_cast<IExecContext&>(c).RunWithPendingState(test.nElement, 0, kEventCode, &error, test.nCount, 0),
              test.nOutcome);
    EXPECT_EQ(notify.nContextRefs, nRefsBefore + 1) << "the context holds itself until the interface is told";
    EXPECT_EQ(c.m_nRefCount.load(), nRefsBefore);
    ExpectNothingPending(c);
    EXPECT_EQ(value.nType() != 0 ? nIntOf(value) : -1, test.nResult);
    EXPECT_EQ(error.bIsError(), test.bError);
    if (test.bError) {
      // The caller's error object receives the same error that the context keeps.
      EXPECT_EQ(error.nCode, c.m_clError.nCode);
    }
    EXPECT_EQ(notify.nCalls, nCallsBefore + 1);
    EXPECT_EQ(notify.pLast, nullptr);
    EXPECT_EQ(c.nStackDepth(), 0u);
    EXPECT_EQ(c.m_nMessageDepth, 0);
    // Clears what a failed run leaves in the context, so that no case depends on the one before.
    c.ResetState();
    c.m_clError.Reset();
  }
}

TEST_F(PendingRunsTest, TheMainWindowBecomesTheContextsWindowOnlyWhenAsked) {
  CExecContext& c = h.context;
  // The context's own window is marked by element 2 and the main context's by element 1. Element
  // number 7 has no code, so these calls change nothing but the window.
  c.m_pWindowElement = &anElements[2];
  EXPECT_EQ(c.RunWithPendingState(7, 0, kEventCode, nullptr, 0, kPendingRunInMainWindow), kElementCodeNone);
  EXPECT_EQ(c.m_pWindowElement, &anElements[2]) << "no project: the window stays";

  CExecContext main;
  main.m_pWindowElement = &anElements[1];
  CTestProject owner;
  owner.pMain = &main;
  // The link is set by hand here, which gives the context a project whose main context is known.
  c.m_pProjectLink = pNewProjectLink(&owner);
  TakeProjectLink(c.m_pProjectLink);
  // With a project but without the flag, the window still stays.
  EXPECT_EQ(c.RunWithPendingState(7, 0, kEventCode, nullptr, 0, 0), kElementCodeNone);
  EXPECT_EQ(c.m_pWindowElement, &anElements[2]);
  EXPECT_EQ(c.RunWithPendingState(7, 0, kEventCode, nullptr, 0, kPendingRunInMainWindow), kElementCodeNone);
  EXPECT_EQ(c.m_pWindowElement, &anElements[1]);
  // The field is set to null before the link is freed, so the context does not meet it again. This
  // has to happen here because main and owner are locals and end before the fixture's context.
  FreeProjectLink(std::exchange(c.m_pProjectLink, nullptr));
}

TEST_F(PendingRunsTest, ClearingDropsTheSetupAndLeavesTheStack) {
  CExecContext& c = h.context;
  ASSERT_TRUE(c.bPushInt32(5, nullptr));
  CTypedValue value;
  value.SetInt32(3);
  LeavePendingSetup(c, &value);
  // Dropping a set-up is not a run: it answers 0, the interface is not told and the slot pushed
  // above stays.
  EXPECT_EQ(static_cast<IExecContext&>(c).ClearPendingRunState(), 0u);
  ExpectNothingPending(c);
  EXPECT_EQ(c.nStackDepth(), 1u);
  EXPECT_EQ(notify.nCalls, 0);
  c.PopN(1);
}

// Registers three test elements, numbered in the order they are added. Their functions write what
// they see of the nested call into the fixture's fields, which the tests read once the call is
// over.
class PendingElementCallTest : public CRaisedErrorsTest {
 protected:
  PendingElementCallTest() {
    // Element 0: the difference of its two integers; 1 fails.
    const SSyntax twoIntegers = {{0, kTypeInt32, kTypeInt32}, 2};
    // Subtraction, so that swapped arguments would show: 9 and 4 give 5, the other way round -5.
    e.component.Add({twoIntegers}, [this](CElementCallRecord* pCall, CComponentBase*, void** ppArguments) {
      nMessageDepthInCall = pCall->pContext->m_nMessageDepth;
      nRunFlagsInCall = pCall->pContext->m_nRunFlags;
      ResultSlot(pCall).SetInt32(Int32Argument(ppArguments, 0) - Int32Argument(ppArguments, 1));
    });
    // Reports a fatal error and sets no result.
    e.component.Add({twoIntegers}, [](CElementCallRecord*, CComponentBase* pInterface, void**) {
      pInterface->pGetError()->nLevel = kLevelFatal;
      pInterface->pGetError()->nCode = 1129;
    });
    // Element 2: a non-fatal failure that still gives 3; it notes the
    // comparison settings and the element it runs for.
    e.component.Add({twoIntegers}, [this](CElementCallRecord* pCall, CComponentBase* pInterface, void**) {
      // The result is set although an error follows, to show that a failure that is not fatal
      // still delivers it.
      ResultSlot(pCall).SetInt32(3);
      pInterface->pGetError()->nLevel = kLevelNonFatal;
      pInterface->pGetError()->nCode = 2001;
      anCompareInCall[0] = pCall->pContext->m_CallCompare[0];
      anCompareInCall[1] = pCall->pContext->m_CallCompare[1];
      pElementInCall = pCall->pContext->m_pCurrentElement;
    });
  }

  // Calls the element with 9 and 4 pushed above a slot of the caller's.
  bool bCall(uint32_t nElement, CStackEntry* pResult, uint32_t bShowErrors = 0) {
    // EXPECT and not ASSERT, because an ASSERT can only leave a function that returns nothing. The
    // 77 is the caller's slot; one slot must be left after the call, whether it succeeds or not.
    EXPECT_TRUE(context.bPushInt32(77, nullptr));
    EXPECT_TRUE(context.bPushInt32(9, nullptr));
    EXPECT_TRUE(context.bPushInt32(4, nullptr));
    SElementArgs args{2, 0, pResult, bShowErrors};
    return static_cast<IExecContext&>(context).bCallElementVariadic(kTestComponent, nElement, kSyntaxChoose, &args);
  }

  SElementCallHarness e;
  CExecContext& context = e.h.context;
  // Stays -1 unless element 0 runs, which is how the tests see that nothing was called.
  int32_t nMessageDepthInCall = -1;
  uint32_t nRunFlagsInCall = 0;
  uint32_t anCompareInCall[2] = {0, 0};
  void* pElementInCall = nullptr;
};

TEST_F(PendingElementCallTest, TheResultIsDeliveredAndTheArgumentsAndResultSlotPopped) {
  CTypedValue value;
  LeavePendingSetup(context, &value);
  CStackEntry result;
  // The result slot is the caller's and not part of the stack. It starts empty and is cleared by
  // hand at the end, as no pop reaches it.
  result.SetEmpty();
  ASSERT_TRUE(bCall(0, &result));
  EXPECT_EQ(result.nKind(), kTypeInt32);
  EXPECT_EQ(result.Get<int32_t>(), 5);
  EXPECT_EQ(nMessageDepthInCall, 1) << "the call runs in a nested execution";
  EXPECT_EQ(context.m_nMessageDepth, 0);
  EXPECT_EQ(context.m_pResultValue, nullptr) << "the set-up's result value is the nested call's only";
  ExpectNothingPending(context);
  ASSERT_EQ(context.nStackDepth(), 1u);
  EXPECT_EQ(context.m_pStackTop[-1].Get<int32_t>(), 77);
  context.PopN(1);
  result.Clear(&context);
}

TEST_F(PendingElementCallTest, TheCallRunsEmbeddedWithTheFlagOfItsArgumentBlock) {
  // The caller's own flags are 4 in both cases, yet the call sees 3 when the block holds 0 and 7
  // when it holds 1. Flag 4 therefore comes from the argument block and is not inherited.
  struct SCase {
    uint32_t bShowErrors;
    uint32_t nFlagsInCall;  // nested run (1), kept (2), show errors (4)
  } const cases[] = {{0, 3}, {1, 7}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.bShowErrors);
    context.m_nRunFlags = 4;
    // A null result pointer is allowed: the call succeeds and its result is dropped.
    ASSERT_TRUE(bCall(0, nullptr, c.bShowErrors));
    EXPECT_EQ(nRunFlagsInCall, c.nFlagsInCall);
    EXPECT_EQ(context.m_nRunFlags, 4u) << "the caller's flags come back";
    ASSERT_EQ(context.nStackDepth(), 1u);
    context.PopN(1);
  }
  context.m_nRunFlags = 0;
}

TEST_F(PendingElementCallTest, AFailedCallPopsItsSlotsAndAnswersFalse) {
  CStackEntry result;
  result.SetEmpty();
  EXPECT_FALSE(bCall(1, &result));
  EXPECT_EQ(context.m_clError.nCode, 1129);
  // The caller's slot stays empty; a failed call writes nothing to it.
  EXPECT_EQ(result.nKind(), kTypeEmpty);
  EXPECT_EQ(context.m_nMessageDepth, 0);
  ASSERT_EQ(context.nStackDepth(), 1u);
  context.PopN(1);
  context.ResetState();
  context.m_clError.Reset();
}

TEST_F(PendingElementCallTest, FewerSlotsThanArgumentsCallNothing) {
  ASSERT_TRUE(context.bPushInt32(1, nullptr));
  // Two arguments are asked for and one slot is there. The call is refused with the stack
  // unchanged, and a missing argument block is refused as well.
  SElementArgs args{2, 0, nullptr, 0};
  EXPECT_FALSE(context.bCallElementVariadic(kTestComponent, 0, kSyntaxChoose, &args));
  EXPECT_EQ(nMessageDepthInCall, -1);
  EXPECT_EQ(context.nStackDepth(), 1u);
  EXPECT_FALSE(context.bCallElementVariadic(kTestComponent, 0, kSyntaxChoose, nullptr));
  context.PopN(1);
}

// A component's call of a language element with the pending set-up: the
// element's result slot is opened below the arguments, the result goes to
// the set-up's result value (also after a non-fatal failure), and the
// arguments and the result slot are popped in every case.
TEST_F(PendingElementCallTest, AComponentsCallDeliversTheResultToTheSetupsValue) {
  IExecContext& table = context;
  const uint32_t anCompare[2] = {2, 0x30};
  // A fatal failure delivers no value, a non-fatal one delivers its 3 together with the error. The
  // halted context answers 1 without a result, but its arguments and its set-up are still cleared
  // away.
  struct SCase {
    uint32_t nElement;
    bool bHalted;
    int32_t nAnswer;
    int32_t nResult;  // -2: no result delivered
    int32_t nError;   // the caller's error object
  } const cases[] = {
      {0, false, 1, 5, 0},
      {1, false, 0, -2, 1129},
      {2, false, -1, 3, 2001},  // -1: whatever the call answers
      {0, true, 1, -2, 0},      // a halted context calls nothing
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.nElement);
    CTypedValue value;
    LeavePendingSetup(context, &value);
    // This becomes the current element during the call, and the one saved in pElement must come
    // back afterwards.
    context.SetCallSetupElement(&anElements[1]);
    context.m_bHalted = c.bHalted;
    void* const pElement = context.m_pCurrentElement;
    ASSERT_TRUE(context.bPushInt32(77, nullptr));
    ASSERT_TRUE(context.bPushInt32(9, nullptr));
    ASSERT_TRUE(context.bPushInt32(4, nullptr));
    CXError error;
    // Holds the number of arguments, the comparison settings for the nested call and the error
    // object to fill.
    const SComponentCall call{2, anCompare, &error};
    const int32_t nAnswer = table.nCallElementForComponent(kTestComponent, c.nElement, kSyntaxChoose, &call);
    if (c.nAnswer >= 0) EXPECT_EQ(nAnswer, c.nAnswer);
    EXPECT_EQ(value.nType() != 0 ? nIntOf(value) : -2, c.nResult);
    EXPECT_EQ(error.nCode, c.nError);
    ExpectNothingPending(context);
    EXPECT_EQ(context.m_nMessageDepth, 0);
    EXPECT_EQ(context.m_pCurrentElement, pElement) << "the element of the call is the call's only";
    // The settings 2 and 0x30 were set for the nested call only; the caller's are 0 again.
    EXPECT_EQ(context.m_CallCompare[0], 0u);
    // Any reference the context took on itself during the call has been given back.
    EXPECT_EQ(context.m_nRefCount.load(), 1);
    ASSERT_EQ(context.nStackDepth(), 1u);
    EXPECT_EQ(context.m_pStackTop[-1].Get<int32_t>(), 77);
    context.PopN(1);
    context.m_bHalted = false;
    context.ResetState();
    context.m_clError.Reset();
  }
  // Written by element 2 alone, so these values are still there after the halted case.
  EXPECT_EQ(anCompareInCall[0], 2u);
  EXPECT_EQ(anCompareInCall[1], 0x30u);
  EXPECT_EQ(pElementInCall, &anElements[1]);
}

TEST_F(PendingElementCallTest, AComponentsCallWithFewerSlotsThanArgumentsCallsNothing) {
  ASSERT_TRUE(context.bPushInt32(1, nullptr));
  CXError error;
  // The refusal answers 0 and puts kErrInvalidInstruction into the caller's error object. The one
  // slot stays, as the count is checked before anything is popped.
  const SComponentCall call{2, nullptr, &error};
  EXPECT_EQ(static_cast<IExecContext&>(context).nCallElementForComponent(kTestComponent, 0, kSyntaxChoose, &call), 0);
  EXPECT_EQ(nMessageDepthInCall, -1);
  EXPECT_EQ(error.nCode, int32_t(kErrInvalidInstruction));
  EXPECT_EQ(context.nStackDepth(), 1u);
  context.PopN(1);
}

}  // namespace
