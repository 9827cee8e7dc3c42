#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/ProcedureProject.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "tests/vm/interpreter/support/WindowsDouble.h"
#include "vm/interpreter/errors/ErrorHandlingRecords.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/interpreter/errors/ReferenceErrors.h"
#include "vm/interpreter/debugging/TestStubs.h"
#include "vm/types/state/ThreadRecord.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

using sourcetest::CProcedureProject;
using sourcetest::SProcedureSpec;
using sourcetest::CWindowsDouble;

const fixture::CodeBytes kInt = {8, 0};
constexpr uint32_t kTwice = 5;   // Twice(x): x * 2
constexpr uint32_t kEmpty = 6;   // no code
constexpr uint32_t kCallsFunction = 7;  // Ask(x): the result of language function (9, 0) of x

SProcedureSpec Procedure(uint32_t nObject, std::string text) {
  SProcedureSpec spec;
  spec.name = nObject == kTwice ? u"Twice" : nObject == kCallsFunction ? u"Ask" : u"Nothing";
  spec.nObjectLow = nObject;
  if (!text.empty()) {
    spec.nMandatory = spec.nDeclared = 1;
    spec.locals = {kInt};
  }
  spec.text = std::move(text);
  return spec;
}

// A caller whose stack holds the frame of a call with one argument, and a
// target context with its own code store holding the procedures.
class ContextCallsTest : public CRaisedErrorsTest {
 protected:
  void SetUp() override {
    CRaisedErrorsTest::SetUp();
    project.Add(Procedure(kTwice, "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 2\nOP_MUL_INT\nOP_RETURN_VALUE\n"));
    project.Add(Procedure(kEmpty, ""));
    project.Add(Procedure(kCallsFunction,
                          "OP_PUSH_EMPTY\nOP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 1\nOP_CALL_FUNCTION 9 0 0 1 0\n"
                          "OP_RETURN_VALUE\n"));
    ASSERT_TRUE(project.bBuild());
    project.Attach(target.context);
  }
  void PushFrame(int32_t nArgument) {
    CXError& error = caller.context.m_clError;
    ASSERT_TRUE(caller.context.bPushEmpty(&error) && caller.context.bPushInt32(nArgument, &error) &&
                caller.context.bPushInt32(1, &error));
  }

  CProcedureProject project;
  CInterpreterHarness caller;
  CInterpreterHarness target;
};

TEST_F(ContextCallsTest, TheTargetRunsTheProcedureAndWritesTheCallersResultSlot) {
  PushFrame(21);
  EXPECT_EQ(caller.context.CallInContext(&target.context, nullptr, project.pEntry(kTwice), 1, nullptr, true, 0),
            kCallDone);
  ASSERT_EQ(caller.context.nStackDepth(), 1u) << "the result slot stays";
  EXPECT_EQ(caller.context.m_pStackTop[-1].Get<int32_t>(), 42);
  EXPECT_EQ(target.context.nStackDepth(), 0u);
  EXPECT_EQ(target.context.m_pMessageFrames, nullptr);
  EXPECT_EQ(target.context.m_pCodeInstance, nullptr);
  EXPECT_EQ(target.context.m_pOwnerContext, nullptr);
  caller.context.Pop();

  PushFrame(21);
  EXPECT_EQ(caller.context.CallInContext(&target.context, nullptr, project.pEntry(kTwice), 1, nullptr, false, 0),
            kCallDone);
  EXPECT_EQ(caller.context.nStackDepth(), 0u) << "no result wanted: the whole frame goes";
}

// The caller's automated test run watches the calls the target makes for
// it, and only for the time of the call.
TEST_F(ContextCallsTest, TheTargetAsksTheCallersTestRun) {
  CTestStubTable stubs;
  CStackEntry value{};
  value.SetInt32(42);
  ASSERT_TRUE(stubs.bAdd(9, 0, kStubValue, value));
  caller.context.m_pTestRun = &stubs;
  PushFrame(1);
  EXPECT_EQ(caller.context.CallInContext(&target.context, nullptr, project.pEntry(kCallsFunction), 1, nullptr, true, 0),
            kCallDone)
      << caller.context.m_clError.nCode;
  ASSERT_EQ(caller.context.nStackDepth(), 1u);
  EXPECT_EQ(caller.context.m_pStackTop[-1].Get<int32_t>(), 42) << "the stub answered in the function's place";
  EXPECT_EQ(target.context.m_pTestRun, nullptr) << "the target's own run comes back";
  caller.context.Pop();
  caller.context.m_pTestRun = nullptr;
}

TEST_F(ContextCallsTest, AFailureInTheTargetIsCopiedIntoTheCaller) {
  struct SCase {
    const char* pszWhat;
    uint32_t nProcedure;
    bool bWithResult;
    int32_t nStatus;
    int32_t nError;
    uint32_t nCallerDepth;
  } const cases[] = {
      {"empty code, no result wanted", kEmpty, false, kCallNothingRun, 0, 0},
      {"empty code, result wanted", kEmpty, true, kCallFailed, 1005, 3},
      {"no procedure", 0, true, kCallFailed, 1027, 3},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    PushFrame(1);
    EXPECT_EQ(caller.context.CallInContext(&target.context, nullptr, project.pEntry(c.nProcedure), 1, nullptr,
                                           c.bWithResult, 0),
              c.nStatus);
    EXPECT_EQ(caller.context.m_clError.nCode, c.nError);
    EXPECT_EQ(caller.context.nStackDepth(), c.nCallerDepth) << "a failed call leaves the frame to the caller";
    EXPECT_EQ(target.context.nStackDepth(), 0u);
    EXPECT_EQ(target.context.m_pMessageFrames, nullptr);
    caller.context.PopN(caller.context.nStackDepth());
  }
}

TEST_F(ContextCallsTest, AWindowsProcedureRunsInTheWindowsContext) {
  // The window's context is the target harness's; the other window has none.
  CWindowsDouble windows;
  windows[u"Window"].pContext = &target.context;
  void* pOther = &windows[u"Other"];
  struct SCase {
    const char* pszWhat;
    const void* pWindow;
    int32_t nDone;
    int32_t nError;
    uint32_t nCallerDepth;
  } const cases[] = {
      {"the window's context", &windows[u"Window"], 1, 0, 1},
      {"a window without context", pOther, 0, 1060, 3},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    caller.context.m_clError.nCode = 0;
    PushFrame(4);
    EXPECT_EQ(caller.context.CallInWindowContext(const_cast<void*>(c.pWindow), project.pEntry(kTwice), false, true, 0),
              c.nDone);
    EXPECT_EQ(caller.context.m_clError.nCode, c.nError);
    ASSERT_EQ(caller.context.nStackDepth(), c.nCallerDepth);
    if (c.nDone) {
      EXPECT_EQ(caller.context.m_pStackTop[-1].Get<int32_t>(), 8);
    }
    caller.context.PopN(caller.context.nStackDepth());
  }
  EXPECT_EQ(target.context.m_nRefCount.load(), 1) << "the window's context is given back";
}

// A count that does not fit the slots below it is refused with 1001 before
// any slot is read, and the window's context is given back.
TEST_F(ContextCallsTest, ACountBeyondTheStackOfAWindowsProcedureIsRefused) {
  CWindowsDouble windows;
  windows[u"Window"].pContext = &target.context;
  for (const int32_t nCount : {2, 3, 0x7fffffff}) {
    SCOPED_TRACE(nCount);
    caller.context.m_clError.Reset();
    CXError& error = caller.context.m_clError;
    ASSERT_TRUE(caller.context.bPushEmpty(&error) && caller.context.bPushInt32(4, &error) &&
                caller.context.bPushInt32(nCount, &error));
    EXPECT_EQ(caller.context.CallInWindowContext(&windows[u"Window"], project.pEntry(kTwice), false, true, 0), 0);
    EXPECT_EQ(error.nCode, int32_t(kErrInvalidInstruction));
    EXPECT_EQ(caller.context.nStackDepth(), 3u) << "nothing read or popped";
    caller.context.PopN(caller.context.nStackDepth());
  }
  EXPECT_EQ(target.context.m_nRefCount.load(), 1) << "the window's context is given back";
}

// A list argument of a call in a window's context gives its values as
// arguments, and the procedure is then chosen for their number.
TEST_F(ContextCallsTest, AListArgumentOfAWindowsProcedureGivesItsValues) {
  CWindowsDouble windows;
  windows[u"Window"].pContext = &target.context;
  struct SCase {
    const char* pszWhat;
    std::vector<int32_t> values;
    int32_t nDone;
    uint32_t nError;
  } const cases[] = {
      {"a list of one value", {4}, 1, 0},
      {"a list of two values for one parameter: the count is refused", {4, 5}, 0, 1003},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    caller.context.m_clError.Reset();
    CXError& error = caller.context.m_clError;
    ASSERT_TRUE(caller.context.bPushEmpty(&error));
    auto* pItems = static_cast<CStackEntry*>(std::calloc(c.values.size(), sizeof(CStackEntry)));
    ASSERT_NE(pItems, nullptr);
    for (size_t i = 0; i < c.values.size(); ++i) pItems[i].SetInt32(c.values[i]);
    SetList(*caller.context.m_pStackTop++, kSlotList, pItems, uint32_t(c.values.size()));
    ASSERT_TRUE(caller.context.bPushInt32(1, &error));
    EXPECT_EQ(caller.context.CallInWindowContext(&windows[u"Window"], project.pEntry(kTwice), false, true, 0),
              c.nDone);
    EXPECT_EQ(uint32_t(error.nCode), c.nError);
    if (c.nDone) {
      ASSERT_EQ(caller.context.nStackDepth(), 1u);
      EXPECT_EQ(caller.context.m_pStackTop[-1].Get<int32_t>(), 8);
    }
    caller.context.PopN(caller.context.nStackDepth());
  }
  EXPECT_EQ(target.context.m_nRefCount.load(), 1) << "the window's context is given back";
}

// A run whose stubbed function reports a warning: the running procedure's
// own record leaves it with a message, which reports the warning.
class CWarningRun final : public ITestRun {
 public:
  CWarningRun() {
    m_stub.nComponent = 9;
    m_stub.nKind = kStubValue;
    m_stub.value.SetInt32(1);
  }
  const STestStub* pStubFor(uint32_t, uint32_t) noexcept override {
    auto* pRecord = new CHandlingRecord;
    pRecord->m_nAction = kActionLeaveMessage;
    SCodeHandling::Push(&pRunning->m_pCodeInstance->m_handling.pErrorRecords, pRecord);
    SetVmError(&pRunning->m_clError2, kErrNoVariableOfName, u"x");
    pRunning->bHandleNonFatalError();
    return &m_stub;
  }
  CExecContext* pRunning = nullptr;

 private:
  STestStub m_stub;
};

// A warning reported by a window's procedure is handled by the caller's
// records once the call is back, wherever the procedure ran.
TEST_F(ContextCallsTest, AWarningOfAWindowsProcedureIsHandledByTheCaller) {
  CWindowsDouble windows;
  windows[u"Window"].pContext = &target.context;
  SThreadRecord otherThread;
  project.Attach(caller.context);
  caller.Load("OP_RETURN\n", 600);
  struct SCase {
    const char* pszWhat;
    bool bOtherThread;
    uint32_t nCallFlags;
    bool bHandled;
  } const cases[] = {
      {"in the window's context", false, 0, true},
      {"in the caller's context, with the window's globals", true, 0, true},
      {"handling switched off by the call", false, kCallNoNonFatalHandling, false},
      {"handling switched off, in the caller's context", true, kCallNoNonFatalHandling, false},
  };
  CWarningRun run;
  caller.context.m_pTestRun = &run;
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    target.context.m_pThread = c.bOtherThread ? &otherThread : nullptr;
    run.pRunning = c.bOtherThread ? &caller.context : &target.context;
    caller.context.m_clError2.Reset();
    caller.context.m_bErrorReported = false;
    caller.context.m_pCodeInstance = caller.code.get();
    SCodeHandling::FreeList(&caller.code->m_handling.pErrorRecords);
    auto* pRecord = new CHandlingRecord;
    pRecord->m_nAction = kActionLeaveMessage;
    SCodeHandling::Push(&caller.code->m_handling.pErrorRecords, pRecord);
    PushFrame(1);
    EXPECT_EQ(caller.context.CallInWindowContext(&windows[u"Window"], project.pEntry(kCallsFunction), false, false,
                                                 c.nCallFlags),
              1)
        << caller.context.m_clError.nCode;
    EXPECT_EQ(caller.context.nStackDepth(), 0u);
    if (c.bHandled) {
      EXPECT_EQ(caller.context.m_clError2.nCode, int32_t(kErrNoVariableOfName)) << "the warning is the caller's";
    }
    EXPECT_EQ(caller.context.m_bErrorReported, c.bHandled) << "the caller's record took the warning";
    caller.context.PopN(caller.context.nStackDepth());
    caller.context.m_pCodeInstance = nullptr;
  }
  caller.context.m_pTestRun = nullptr;
  target.context.m_pThread = nullptr;
  EXPECT_EQ(target.context.m_nRefCount.load(), 1) << "the window's context is given back";
}

}  // namespace
