/*
 * Runs short instruction listings, or direct calls on the execution context, against a test
 * component whose elements are lambdas, and checks what an element receives and what the
 * interpreter makes of its answer. A test adds an element with its syntaxes, gets its number back,
 * and either loads a listing that calls it or pushes the result slot and the argument by hand. The
 * listing path ends in the harness result and in gRaised; the direct path ends in a return value,
 * the context's error and its run state. Errors, state and stack contents outlive a call, so tests
 * that loop over cases on one harness clear what the last case left.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "tests/common/errors/TestMessages.h"
#include "tests/vm/interpreter/support/ElementCallFixture.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "vm/interpreter/events/ActionHandlers.h"
#include "vm/interpreter/elements/ElementCallErrors.h"
#include "vm/types/state/ThreadRecord.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

using namespace elementcalls;

// Descriptors of the test syntaxes: a 32-bit integer, a real, a string, and
// the slot itself by reference.
constexpr uint32_t kInt = 8, kReal = 12, kText = 16;
constexpr uint32_t kSlotByReference = 0x4a | 0x4000;

// The signature starts with a 0 entry, so parameter i stands at index i + 1, and the second field
// joins the parameter count with the flags. Syntax({kInt, kInt}, 0x80) gives {0, 8, 8} and 0x82.
// The count has to stay below the lowest flag used, here 0x80, or the two would run into each
// other.
SSyntax Syntax(std::vector<uint32_t> parameters, uint32_t nExtraFlags = 0) {
  std::vector<uint32_t> signature = {0};
  signature.insert(signature.end(), parameters.begin(), parameters.end());
  return {signature, uint32_t(parameters.size()) | nExtraFlags};
}

// The code of a call: the result slot, the pushes of the arguments, their
// count, the call and the return of the result.
std::string CallCode(const std::string& arguments, int nArgs, uint32_t nElement, int nOverload, bool bResult = true) {
  // The empty slot is pushed first because the result slot lies below the arguments, and the
  // argument count goes on top of them. An overload of 255 leaves the choice to the argument
  // types; a smaller number names the syntax. Without a result the listing pushes a 7 of its own,
  // so that OP_RETURN_VALUE still has a value to take.
  return "OP_PUSH_EMPTY\n" + arguments + "\nOP_PUSH_INT32 " + std::to_string(nArgs) + "\nOP_CALL_FUNCTION 9 " +
         std::to_string(nElement) + " " + std::to_string(nOverload) + (bResult ? " 1 0" : " 0 0") +
         (bResult ? "\nOP_RETURN_VALUE" : "\nOP_PUSH_INT32 7\nOP_RETURN_VALUE");
}

class ElementCallsTest : public CRaisedErrorsTest {
 protected:
  SElementCallHarness e;
  // Binds to a member of e, so it has to be declared after e.
  CInterpreterHarness& h = e.h;
};

TEST_F(ElementCallsTest, CallsAFunctionByNumberWithConvertedArguments) {
  int nCalls = 0;
  // Three integer parameters meet a text, a real and an integer, so the element sees converted
  // values: "40" gives 40, 3.0 gives 3, and with 2 the sum is 45.
  const uint32_t nAdd = e.component.Add({Syntax({kInt, kInt, kInt})}, [&](CElementCallRecord* pCall, CComponentBase*,
                                                                          void** ppArguments) {
    ++nCalls;
    EXPECT_EQ(pCall->nComponent, uint32_t(kTestComponent));
    // The context points at the record only while the element runs; the check after the run
    // expects null again.
    EXPECT_EQ(pCall->pContext->m_pCurrentElementCall, pCall);
    ResultSlot(pCall).SetInt32(Int32Argument(ppArguments, 0) + Int32Argument(ppArguments, 1) +
                               Int32Argument(ppArguments, 2));
  });
  h.Load(CallCode("OP_PUSH_TEXT t:\"40\" d:0\nOP_PUSH_TYPED_CONST w:12 w:2 f64:3\nOP_PUSH_INT32 2", 3, nAdd, 0), 600);
  ASSERT_TRUE(h.bRun()) << gRaised.nCode;
  EXPECT_EQ(nCalls, 1);
  ASSERT_EQ(h.result.nKind(), 8);
  EXPECT_EQ(h.result.Get<int32_t>(), 45);
  EXPECT_EQ(h.context.nStackDepth(), 0u);
  EXPECT_EQ(h.context.m_pCurrentElementCall, nullptr);
}

TEST_F(ElementCallsTest, OverloadsAreChosenByTheArgumentTypes) {
  // Each function answers the index of the syntax it was called with.
  auto answerSyntax = [](CElementCallRecord* pCall, CComponentBase*, void**) {
    // The record carries the syntax that was chosen, not the 255 written in the listing.
    ResultSlot(pCall).SetInt32(int32_t(pCall->nSyntax));
  };
  const uint32_t nIntOrReal = e.component.Add({Syntax({kInt}), Syntax({kReal})}, answerSyntax);
  // The 0x8000 bit on a parameter lets it take an argument of another type through conversion;
  // without it the type has to match when overloads are compared.
  const uint32_t nIntOrLooseInt = e.component.Add({Syntax({kReal}), Syntax({kInt | 0x8000})}, answerSyntax);
  // The 0x80 flag marks an open list: its two declared parameters are a minimum, and arguments
  // beyond them are not compared.
  const uint32_t nOpen = e.component.Add({Syntax({kInt}), Syntax({kInt, kInt}, 0x80)}, answerSyntax);
  struct SCase {
    const char* pszWhy;
    uint32_t nElement;
    std::string arguments;
    int nArgs;
    int nChosen;  // -1: no overload fits
  };
  const SCase cases[] = {
      {"an integer fits the first exactly", nIntOrReal, "OP_PUSH_INT32 5", 1, 0},
      {"a real fits the second exactly", nIntOrReal, "OP_PUSH_TYPED_CONST w:12 w:2 f64:1.5", 1, 1},
      {"a string fits no strict integer or real", nIntOrReal, "OP_PUSH_TEXT t:\"1\" d:0", 1, -1},
      {"a string fits an integer accepting conversions", nIntOrLooseInt, "OP_PUSH_TEXT t:\"1\" d:0", 1, 1},
      {"two arguments: only the open list takes them", nOpen, "OP_PUSH_INT32 1\nOP_PUSH_INT32 2", 2, 1},
      {"three arguments: the open list compares its first two", nOpen,
       "OP_PUSH_INT32 1\nOP_PUSH_INT32 2\nOP_PUSH_TEXT t:\"x\" d:0", 3, 1},
      {"no argument: nothing fits", nOpen, "", 0, -1},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhy);
    // A refused case leaves its code here, and the next case would otherwise be judged by it.
    gRaised = SRaised{};
    CInterpreterHarness& run = e.h;
    run.Load(CallCode(c.arguments, c.nArgs, c.nElement, 255), 600);
    const bool bRan = run.bRun();
    if (c.nChosen < 0) {
      EXPECT_EQ(gRaised.nCode, int32_t(kErrNoOverloadFits));
      // The element number is written as a single digit, which holds for numbers 0 to 9; the three
      // elements here are 0 to 2.
      EXPECT_NE(gRaised.details.find(u"Fonction (9," + std::u16string(1, u'0' + char16_t(c.nElement)) + u")"),
                std::u16string::npos);
    } else {
      ASSERT_TRUE(bRan) << gRaised.nCode;
      EXPECT_EQ(run.result.Get<int32_t>(), c.nChosen);
    }
    // The result is released through the context first, then the depth is checked: a refused call
    // must leave no pushed argument behind either.
    run.result.Clear(&run.context);
    EXPECT_EQ(run.context.nStackDepth(), 0u);
    // A refused call leaves its error and a changed run state in the context, and the next case
    // runs on the same one.
    run.context.m_clError.Reset();
    run.context.ResetState();
  }
}

TEST_F(ElementCallsTest, AnOpenListConvertsItsDeclaredArgumentsOnly) {
  uint32_t nSeenCount = 0;
  // One parameter is declared and two arguments are given. The record counts both, but only the
  // first is converted (4.0 becomes 4) and gets a pointer.
  const uint32_t nElement = e.component.Add({Syntax({kInt}, 0x80)}, [&](CElementCallRecord* pCall, CComponentBase*,
                                                                         void** ppArguments) {
    nSeenCount = pCall->nArgCount;
    EXPECT_EQ(ppArguments[1], nullptr);
    // An element reaches undeclared arguments through the stack. m_pStackTop is one past the last
    // entry and the count has already been taken off, so the last argument is at top - 1.
    CStackEntry* pExtra = pCall->pContext->m_pStackTop - 1;
    EXPECT_EQ(pExtra->nKind(), 16) << "the argument beyond the declared ones stays as it was";
    ResultSlot(pCall).SetInt32(Int32Argument(ppArguments, 0));
  });
  h.Load(CallCode("OP_PUSH_TYPED_CONST w:12 w:2 f64:4\nOP_PUSH_TEXT t:\"x\" d:0", 2, nElement, 0), 600);
  ASSERT_TRUE(h.bRun());
  EXPECT_EQ(nSeenCount, 2u);
  EXPECT_EQ(h.result.Get<int32_t>(), 4);
}

// An argument pack (139) gives its slots as arguments: the syntax is chosen
// again for the new count, which the call pops. A list of values (83) is
// one argument.
TEST_F(ElementCallsTest, AnArgumentPackGivesItsSlotsAsArguments) {
  // Each function answers its argument count times 10 plus its syntax.
  auto answerCount = [](CElementCallRecord* pCall, CComponentBase*, void**) {
    // The tens digit is the count after the packs are opened, the units digit the syntax used: 31
    // means three arguments with syntax 1.
    ResultSlot(pCall).SetInt32(int32_t(pCall->nArgCount) * 10 + int32_t(pCall->nSyntax));
  };
  const uint32_t nOneOrThree = e.component.Add({Syntax({kInt}), Syntax({kInt, kInt, kInt})}, answerCount);
  const uint32_t nSlot = e.component.Add({Syntax({kSlotByReference})}, [](CElementCallRecord* pCall, CComponentBase*,
                                                                          void** ppArguments) {
    // Taking the slot by reference avoids a conversion, so the element can still see that the
    // argument is of kind 83.
    const auto* pSlot = static_cast<const CStackEntry*>(ppArguments[0]);
    ResultSlot(pCall).SetInt32(int32_t(pCall->nArgCount) * 10 + (pSlot->nKind() == 83 ? 1 : 0));
  });
  const std::string three = "OP_PUSH_INT32 1\nOP_PUSH_INT32 2\nOP_PUSH_INT32 3\n";
  // The overload named in the listing does not bind once a pack is opened. In the first case one
  // pack of three comes with overload 0, becomes three arguments and moves to syntax 1, giving 31.
  // In the third, the value 4 and an empty pack count as two with overload 1, shrink to one
  // argument and move to syntax 0, giving 10.
  struct SCase {
    const char* pszWhy;
    uint32_t nElement;
    std::string arguments;
    int nArgs;
    int nOverload;
    int32_t nAnswer;
  } const cases[] = {
      {"a pack of three for the one-value syntax", nOneOrThree, three + "OP_MAKE_LIST_139 3", 1, 0, 31},
      {"a value and a pack of two", nOneOrThree, three + "OP_MAKE_LIST_139 2", 2, 0, 31},
      {"a value and an empty pack, the three-value syntax named", nOneOrThree,
       "OP_PUSH_INT32 4\nOP_MAKE_LIST_139 0", 2, 1, 10},
      {"a list of values stays one argument", nSlot, "OP_PUSH_INT32 1\nOP_PUSH_INT32 2\nOP_SERVICE b:4 d:2", 1, 0,
       11},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhy);
    gRaised = SRaised{};
    h.Load(CallCode(c.arguments, c.nArgs, c.nElement, c.nOverload), 600);
    ASSERT_TRUE(h.bRun()) << gRaised.nCode;
    EXPECT_EQ(h.result.Get<int32_t>(), c.nAnswer);
    h.result.Clear(&h.context);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
}

TEST_F(ElementCallsTest, ManyParametersDoNotOverflowTheArgumentBlock) {
  constexpr int kCount = 25;
  // The arguments are 1 to 25, all different, so one that was lost changes the total of 25 * 26 /
  // 2 = 325.
  const uint32_t nSum = e.component.Add({Syntax(std::vector<uint32_t>(kCount, kInt))},
                                        [](CElementCallRecord* pCall, CComponentBase*, void** ppArguments) {
                                          int32_t n = 0;
                                          for (int i = 0; i < kCount; ++i) n += Int32Argument(ppArguments, i);
                                          ResultSlot(pCall).SetInt32(n);
                                        });
  std::string pushes;
  for (int i = 1; i <= kCount; ++i) pushes += "OP_PUSH_INT32 " + std::to_string(i) + "\n";
  h.Load(CallCode(pushes, kCount, nSum, 0), 600);
  ASSERT_TRUE(h.bRun()) << gRaised.nCode;
  EXPECT_EQ(h.result.Get<int32_t>(), kCount * (kCount + 1) / 2);
}

TEST_F(ElementCallsTest, ASyntaxChosenWithMoreParametersThanArgumentsGetsNoneForTheMissingOnes) {
  // Overload 1 declares a text the call does not give: the slot above the
  // stack's top is never converted into one.
  const uint32_t nElement = e.component.Add({Syntax({kInt}), Syntax({kInt, kText})},
                                            [](CElementCallRecord* pCall, CComponentBase*, void** ppArguments) {
                                              EXPECT_EQ(ppArguments[1], nullptr);
                                              ResultSlot(pCall).SetInt32(Int32Argument(ppArguments, 0));
                                            });
  h.Load(CallCode("OP_PUSH_INT32 6", 1, nElement, 1), 600);
  ASSERT_TRUE(h.bRun()) << gRaised.nCode;
  EXPECT_EQ(h.result.Get<int32_t>(), 6);
  // The pop goes by the one argument given, not by the two declared; otherwise the depth would not
  // come back to 0.
  EXPECT_EQ(h.context.nStackDepth(), 0u);
}

TEST_F(ElementCallsTest, AStackSlotByReferenceIsTheSlotItself) {
  const uint32_t nElement = e.component.Add({Syntax({kSlotByReference})}, [](CElementCallRecord* pCall,
                                                                             CComponentBase*, void** ppArguments) {
    // No copy is made for this parameter: the pointer is the stack entry itself, so a write
    // through it changes the argument in place.
    EXPECT_EQ(ppArguments[0], pCall->pContext->m_pStackTop - 1);
    static_cast<CStackEntry*>(ppArguments[0])->SetInt32(11);
    ResultSlot(pCall).SetInt32(1);
  });
  h.Load(CallCode("OP_PUSH_INT32 3", 1, nElement, 0), 600);
  ASSERT_TRUE(h.bRun());
}

TEST_F(ElementCallsTest, TheCalleesErrorIsRaisedInTheCallerWithTheCallStack) {
  // The hook below captures nothing, so the text it saves needs static storage; it is cleared
  // because it would keep its value if the test ran again in the same process.
  static std::u16string stack;
  stack.clear();
  InterpreterHooks().NotifyFatalError = [](CXError* pError, bool b) noexcept {
    // Recording goes on as before, since the checks on gRaised below depend on it; the hook only
    // adds the call stack text.
    RecordRaised(pError, b);
    const char16_t* pszStack = nullptr;
    if (pError->bGetInfoItem(EIT_PILEKS, &pszStack) && pszStack) stack = pszStack;
  };
  const uint32_t nElement = e.component.Add({Syntax({kInt})}, [](CElementCallRecord*, CComponentBase* pInterface,
                                                                 void**) {
    SetVmError(pInterface->pGetError(), 1085);
  });
  h.Load(CallCode("OP_PUSH_INT32 1", 1, nElement, 0), 600);
  EXPECT_FALSE(h.bRun());
  EXPECT_EQ(gRaised.nCode, 1085);
  EXPECT_NE(gRaised.details.find(u"Fonction (9,0)"), std::u16string::npos) << std::string(gRaised.details.begin(),
                                                                                         gRaised.details.end());
  EXPECT_FALSE(stack.empty());
  // The library has one error object for its calls, so an error left in it would be taken for that
  // of a later call.
  EXPECT_EQ(e.component.library.pGetError()->nLevel, kErrorLevelNone) << "the component's error object is reset";
}

TEST_F(ElementCallsTest, StatusLevelsOfTheCallee) {
  struct SCase {
    const char* pszWhy;
    int32_t nLevel;
    int nCallsExpected;
    int32_t nStateAfter;
    bool bEnded;
  };
  const SCase cases[] = {
      {"a retry asked by the component calls again", kLevelRetryCall, 2, kStateRunning, false},
      {"a look-up asked by the component looks up and calls again", kLevelLookUpAgain, 2, kStateRunning, false},
      {"a stop request stops the run", kLevelStopRun, 1, kStateIsolatedStop, false},
      {"an end of the application ends the program", kLevelEndProgram, 1, kStateRunning, true},
      {"a non-fatal error without running code is dropped", kLevelNonFatal, 1, kStateRunning, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhy);
    // A stop changes the context's state, so a fresh harness serves each case; the end of the
    // program is kept outside the harness and is reset separately.
    SElementCallHarness run;
    ResetProgramEnd();
    int nCalls = 0;
    const uint32_t nElement = run.component.Add(
        {Syntax({kInt})}, [&](CElementCallRecord* pCall, CComponentBase* pInterface, void**) {
          ++nCalls;
          // The first attempt stores -1 before it asks for a retry, so the slot has to be emptied
          // again before the second attempt.
          EXPECT_EQ(ResultSlot(pCall).nKind(), 0) << "the result slot is empty at every attempt";
          if (nCalls == 1) {
            pInterface->pGetError()->nLevel = c.nLevel;
            ResultSlot(pCall).SetInt32(-1);
            return;
          }
          ResultSlot(pCall).SetInt32(nCalls);
        });
    // Called outside running code: the instruction's own stack protocol.
    CExecContext& context = run.h.context;
    // m_pStackTop points at the next free slot, so a push fills it and then moves on: first the
    // empty result slot, then the argument 5.
    context.m_pStackTop->SetEmpty();
    ++context.m_pStackTop;
    context.m_pStackTop->SetInt32(5);
    ++context.m_pStackTop;
    int32_t nArgs = 1;
    // The answer is 1 for all five levels, even for the stop and the end of the program. A caller
    // learns of those from the run state and the program end, not from the return value.
    EXPECT_EQ(context.SendElementCall(kTestComponent, nElement, 0, &nArgs, 0), 1);
    EXPECT_EQ(nCalls, c.nCallsExpected);
    EXPECT_EQ(context.m_nState.load(), c.nStateAfter);
    EXPECT_EQ(bProgramEnded(), c.bEnded);
    // SendElementCall leaves the result slot and the argument where they are; taking them off is
    // up to the caller.
    context.PopN(2);
  }
}

TEST_F(ElementCallsTest, RefusedCalls) {
  testmessages::ScopedVmModule messages;
  // The %1 is filled with the component's name, which is why the check further down looks for
  // "composant Test".
  testmessages::Set(33010, "composant %1");  // the text of error 3010
  // The false marks the syntax as having no handler. This is the component's only element and has
  // one syntax, so syntax 1 and element nAbsent + 1 both lie just past an end.
  const uint32_t nAbsent = e.component.Add({SSyntax{{0, kInt}, 1, false}}, [](auto...) {});
  struct SCase {
    const char* pszWhy;
    uint32_t nComponent;
    uint32_t nElement;
    uint32_t nSyntax;
    int32_t nCode;
  };
  const SCase cases[] = {
      {"a syntax without a handler in this build", kTestComponent, nAbsent, 0, kErrFunctionNotOnPlatform},
      {"a syntax beyond the element's syntaxes", kTestComponent, nAbsent, 1, kErrNewerRuntimeNeeded},
      {"an element beyond the component's table", kTestComponent, nAbsent + 1, 0, kErrNewerRuntimeNeeded},
      {"the control library cannot be had", kComponentControls, 0, 0, kErrComponentOfControls},
      {"the database engine cannot be had", kComponentDatabase, 0, 0, kErrComponentOfDatabase},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhy);
    CXError mine;
    h.context.m_clError.Reset();
    h.context.bPushEmpty(nullptr);
    h.context.bPushInt32(1, nullptr);
    int32_t nArgs = 1;
    // The same code has to arrive in two places, the context's error and the error object passed
    // in, while the answer is 0.
    EXPECT_EQ(h.context.CallElement(c.nComponent, c.nElement, c.nSyntax, &nArgs, 0, &mine), 0);
    EXPECT_EQ(h.context.m_clError.nCode, c.nCode);
    EXPECT_EQ(mine.nCode, c.nCode) << "copied into the caller's error object";
    // The message pointer may be null, and a string cannot be built from null, hence the empty
    // text in its place.
    if (c.nCode == int32_t(kErrNewerRuntimeNeeded)) {
      EXPECT_NE(std::u16string(mine.pszMessage ? mine.pszMessage : u"").find(u"composant Test"),
                std::u16string::npos)
          << "the component is named";
    }
    // A refused call pops nothing either, so both slots have to go before the next case pushes its
    // own.
    h.context.PopN(2);
  }
}

TEST_F(ElementCallsTest, AResultWantedButNotStoredIsAnError) {
  const uint32_t nNothing = e.component.Add({Syntax({})}, [](auto...) {});
  h.Load(CallCode("", 0, nNothing, 0), 600);
  h.Execute();
  EXPECT_EQ(gRaised.nCode, int32_t(kErrFunctionGaveNoValue));
  EXPECT_NE(gRaised.details.find(u"Fonction (9,0)"), std::u16string::npos);
  // A nested run that keeps an empty result (run flags bit 1) takes it as it is.
  gRaised = SRaised{};
  // The loaded code is run a second time without a new Load, so the state and the error of the
  // failed run have to be cleared first.
  h.context.ResetState();
  h.context.m_clError.Reset();
  ASSERT_TRUE(h.bRun());
  EXPECT_EQ(gRaised.nCount, 0);
  EXPECT_EQ(h.result.nKind(), 0);
}

TEST_F(ElementCallsTest, ACallWithoutResultLeavesTheStackAsItWas) {
  // The element still finds a result slot and stores 99 in it, although the listing asks for no
  // result; the run has to return the 7 pushed afterwards.
  const uint32_t nNothing = e.component.Add({Syntax({kInt})}, [](CElementCallRecord* pCall, CComponentBase*, void**) {
    ResultSlot(pCall).SetInt32(99);
  });
  h.Load(CallCode("OP_PUSH_INT32 1", 1, nNothing, 0, false), 600);
  ASSERT_TRUE(h.bRun());
  EXPECT_EQ(h.result.Get<int32_t>(), 7) << "the value pushed after the call is the top";
}

TEST_F(ElementCallsTest, TheExtendedCallReadsItsElementReference) {
  const uint32_t nElement = e.component.Add({Syntax({kInt})}, [](CElementCallRecord* pCall, CComponentBase*,
                                                                 void** ppArguments) {
    ResultSlot(pCall).SetInt32(Int32Argument(ppArguments, 0) * 2);
  });
  // The listings below hold the element reference as fixed bytes, so they name this element only
  // while its number is 0.
  ASSERT_EQ(nElement, 0u);
  for (const char* pszSub : {"0", "1"}) {
    SCOPED_TRACE(pszSub);
    h.Load(std::string("OP_PUSH_EMPTY\nOP_PUSH_INT32 21\nOP_PUSH_INT32 1\nOP_CALL_FUNCTION_EX ") + pszSub +
               " 1 0 0 r:090000000000000000\nOP_RETURN_VALUE",
           600);
    ASSERT_TRUE(h.bRun()) << gRaised.nCode;
    EXPECT_EQ(h.result.Get<int32_t>(), 42);
  }
  // Sub-operations 0 and 1 both make the call and give 21 * 2 = 42; 2 is the first one refused.
  h.Load("OP_PUSH_EMPTY\nOP_PUSH_INT32 21\nOP_PUSH_INT32 1\nOP_CALL_FUNCTION_EX 2 1 0 0 r:090000000000000000\n"
         "OP_RETURN_VALUE",
         600);
  EXPECT_FALSE(h.bRun()) << "a newer sub-operation is refused";
}

// A filter in front of the context: it sees every request and forwards it.
class CCountingFilter final : public IActionHandler {
 public:
  uint32_t ExecuteElementCall(CExecContext* pContext, SActionRequest* pRequest) noexcept override {
    // The request arrives under the general request type; for an element call it is really an
    // SElementCallRequest, which holds the component and element numbers.
    auto* pCall = reinterpret_cast<SElementCallRequest*>(pRequest);
    seen.push_back({pCall->nComponent, pCall->nElement});
    // Passing the request on is what makes the element run; the context's own handler does the
    // work, and its answer goes back unchanged.
    return pContextActionHandler()->ExecuteElementCall(pContext, pRequest);
  }
  std::vector<std::pair<uint32_t, uint32_t>> seen;
};

TEST_F(ElementCallsTest, TheActionChainCarriesTheCallToTheContext) {
  const uint32_t nElement = e.component.Add({Syntax({kInt})}, [](CElementCallRecord* pCall, CComponentBase*,
                                                                 void** ppArguments) {
    ResultSlot(pCall).SetInt32(Int32Argument(ppArguments, 0) + 1);
  });
  CCountingFilter filter;
  h.context.m_pActionHandlers = &filter;
  h.Load(CallCode("OP_PUSH_INT32 1", 1, nElement, 0), 600);
  ASSERT_TRUE(h.bRun());
  // The filter is a local of this test while the context belongs to the fixture, so the pointer is
  // withdrawn before the filter goes away.
  h.context.m_pActionHandlers = nullptr;
  EXPECT_EQ(h.result.Get<int32_t>(), 2);
  ASSERT_EQ(filter.seen.size(), 1u);
  EXPECT_EQ(filter.seen[0], std::make_pair(uint32_t(kTestComponent), nElement));
}

// A method is called on the class instance of its first argument: a first
// argument that holds none is refused before the method runs.
TEST_F(ElementCallsTest, AMethodSyntaxNeedsAnInstanceInItsFirstArgument) {
  // The handler fails the test if it is ever reached: the integer 1 holds no instance, so the
  // refusal has to come before the element is entered.
  const uint32_t nElement = e.component.Add({Syntax({kInt}, kSyntaxMethod)}, [](auto...) { ADD_FAILURE(); });
  h.context.bPushEmpty(nullptr);
  h.context.bPushInt32(1, nullptr);
  int32_t nArgs = 1;
  EXPECT_EQ(h.context.SendElementCall(kTestComponent, nElement, 0, &nArgs, 0), 0);
  EXPECT_EQ(h.context.m_clError.nCode, 2401) << "the null instance";
  h.context.PopN(2);
}

}  // namespace

namespace {

using namespace elementcalls;

class ElementCallStatusTest : public CRaisedErrorsTest {
 protected:
  // Calls element 0 (one integer parameter) outside running code; the
  // handler leaves the level and code given.
  ElementCallStatusTest() {
    // The lambda reads the two members when it is called, so nCall can set a new level and code
    // each time. As the first element added it has number 0, which nCall relies on.
    e.component.Add({Syntax({kInt})}, [this](CElementCallRecord*, CComponentBase* pInterface, void**) {
      pInterface->pGetError()->nLevel = m_nLevel;
      pInterface->pGetError()->nCode = m_nCode;
    });
  }
  // Gives back what CallElement answered, with the stack as it was before. The context's error is
  // cleared beforehand but its run state is not, so a test whose call changes the state has to set
  // it back itself.
  int nCall(int32_t nLevel, int32_t nCode, uint32_t nFlags = 0, CXError* pError = nullptr) {
    m_nLevel = nLevel;
    m_nCode = nCode;
    CExecContext& context = e.h.context;
    context.m_clError.Reset();
    context.bPushEmpty(nullptr);
    context.bPushInt32(1, nullptr);
    int32_t nArgs = 1;
    const int nDone = context.CallElement(kTestComponent, 0, 0, &nArgs, nFlags, pError);
    context.PopN(2);
    return nDone;
  }
  SElementCallHarness e;
  int32_t m_nLevel = 1;
  int32_t m_nCode = 0;
};

TEST_F(ElementCallStatusTest, FatalErrorsReachTheContextRenamedWhereTheyMust) {
  struct SCase {
    int32_t nCode;
    int32_t nExpected;
  };
  // 5000 and 5003 are renamed while 5002 between them is kept, so the renaming goes by single
  // codes and not by a range.
  const SCase cases[] = {{5003, int32_t(kErrCallRefusedHere)}, {5000, int32_t(kErrCallRefusedHere)},
                         {5002, 5002}, {1085, 1085}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.nCode);
    EXPECT_EQ(nCall(kLevelFatal, c.nCode), 0);
    EXPECT_EQ(e.h.context.m_clError.nCode, c.nExpected);
    EXPECT_NE(std::u16string(e.h.context.m_clError.pszDebug ? e.h.context.m_clError.pszDebug : u"")
                  .find(u"Fonction (9,0)"),
              std::u16string::npos);
  }
}

TEST_F(ElementCallStatusTest, ANonFatalErrorFailsOnlyForACallerWithItsOwnErrorObject) {
  CXError mine;
  EXPECT_EQ(nCall(kLevelNonFatal, 1085, 0, &mine), 0);
  EXPECT_EQ(mine.nCode, 1085);
  // The same level and code as above: the own error object alone turns the answer from 1 into 0.
  EXPECT_EQ(nCall(kLevelNonFatal, 1085), 1) << "without one the call goes on";
}

TEST_F(ElementCallStatusTest, NoErrorReachesTheContextWhileAnExceptionIsHandled) {
  SThreadRecord thread;
  e.h.context.m_pThread = &thread;
  for (int32_t nState : {kExceptionTaken, kExceptionPassOn}) {
    thread.m_nExceptionState = nState;
    // The fatal error is dropped: the call counts as done, and neither the error nor the run state
    // of the context changes.
    EXPECT_EQ(nCall(kLevelFatal, 1085), 1);
    EXPECT_EQ(e.h.context.m_clError.nLevel, kLevelNone);
    EXPECT_EQ(e.h.context.m_nState.load(), kStateRunning);
  }
  // With the exception state back to none the same error makes the call fail, which shows that the
  // state alone held it back.
  thread.m_nExceptionState = kExceptionNone;
  EXPECT_EQ(nCall(kLevelFatal, 1085), 0);
  // The thread record is a local, so the context must not keep pointing at it.
  e.h.context.m_pThread = nullptr;
}

TEST_F(ElementCallStatusTest, ACallDuringWhichAFatalErrorEndedTheProgramStopsItsCaller) {
  SThreadRecord thread;
  thread.m_nExceptionState = kExceptionFatalEnd;
  e.h.context.m_pThread = &thread;
  // kLevelNone is among the levels because the stop does not depend on the element leaving an
  // error.
  for (int32_t nLevel : {kLevelNone, kLevelNonFatal, kLevelFatal}) {
    SCOPED_TRACE(nLevel);
    // The previous round left the context stopped, and nCall does not undo that.
    e.h.context.m_nState = kStateRunning;
    // The answer is still 1, so the caller has to look at the run state to notice that it must
    // stop.
    EXPECT_EQ(nCall(nLevel, 1085), 1) << "the error was shown where it was raised";
    EXPECT_EQ(e.h.context.m_clError.nLevel, kLevelNone);
    EXPECT_EQ(e.h.context.m_nState.load(), kStateStopped);
  }
  e.h.context.m_pThread = nullptr;
}

TEST_F(ElementCallStatusTest, SuppressingTheActionFlagsClearsTheAnalysisOption) {
  CExecContext& context = e.h.context;
  // The argument works the other way round from the bit: 1 clears bit 0 of m_nOptions and 0 sets
  // it again.
  EXPECT_EQ(context.SuppressActionFlags(1), 0);
  EXPECT_EQ(context.m_nOptions & 1u, 0u);
  context.SuppressActionFlags(0);
  EXPECT_EQ(context.m_nOptions & 1u, 1u);
}

}  // namespace

namespace {

using namespace elementcalls;

class StackElementCallsTest : public CRaisedErrorsTest {
 protected:
  SElementCallHarness e;
};

// The element's arguments go after the call, and the further slots named
// with them; the result slot is one of those.
TEST_F(StackElementCallsTest, TheArgumentsAndTheFurtherSlotsArePopped) {
  const uint32_t nEcho = e.component.Add({Syntax({kInt})}, [](CElementCallRecord* pCall, CComponentBase*,
                                                              void** ppArguments) {
    ResultSlot(pCall).SetInt32(Int32Argument(ppArguments, 0));
  });
  CExecContext& context = e.h.context;
  // The stack holds 99, the result slot and the argument 7. The argument always goes. With 0
  // further slots, 99 and the echoed 7 remain, 7 on top; with 1 the result slot goes too and 99 is
  // on top; with 2 nothing is left.
  struct SCase {
    uint32_t nFurther;
    uint32_t nDepthAfter;
  } const cases[] = {{0, 2}, {1, 1}, {2, 0}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.nFurther);
    ASSERT_TRUE(context.bPushInt32(99, nullptr) && context.bPushEmpty(nullptr) && context.bPushInt32(7, nullptr));
    EXPECT_EQ(context.nCallElement(kTestComponent, nEcho, 0, {1, c.nFurther, nullptr}), 1);
    ASSERT_EQ(context.nStackDepth(), c.nDepthAfter);
    // At depth 0 there is no entry below m_pStackTop to read.
    if (c.nDepthAfter) {
      EXPECT_EQ(context.m_pStackTop[-1].Get<int32_t>(), c.nFurther == 0 ? 7 : 99);
    }
    context.PopN(context.nStackDepth());
  }
}

TEST_F(StackElementCallsTest, AnAnalysisOpeningWithoutTheDatabaseEngineFails) {
  CExecContext& context = e.h.context;
  // The cast gives both entries of the list the same type; a bare nullptr beside a text would
  // leave the loop's list without one.
  for (const char16_t* pszSecond : {static_cast<const char16_t*>(nullptr), u"second"}) {
    context.m_clError.Reset();
    EXPECT_FALSE(context.bAskDatabase(u"question", pszSecond));
    EXPECT_NE(context.m_clError.nCode, 0) << "the failed call's error stays";
    // Whatever the failed opening put on the stack has to be gone, with one text as well as with
    // two.
    EXPECT_EQ(context.nStackDepth(), 0u);
  }
}

}  // namespace
