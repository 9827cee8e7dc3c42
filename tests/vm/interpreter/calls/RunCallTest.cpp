/*
 * Runs small assembled procedures through the context's three ways in: a callback whose arguments
 * are pushed by a function, a prepared run over slots already on the stack, and a call carried to
 * the main thread. The fixture builds one project of four procedures and attaches it to a context,
 * and the cases compare answer, error and stack depth afterwards. The callback leaves an empty
 * stack, while the other two leave result and arguments in place for the test to pop. The main
 * thread tests also change process-wide state, the post function and the main thread's record, so
 * they set it back before they end.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "common/values/TypeCodes.h"
#include "platform/Threads.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/ProcedureProject.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "vm/interpreter/calls/CallsByNameContext.h"
#include "vm/interpreter/context/ContextMachine.h"
#include "vm/interpreter/calls/MainThreadCalls.h"
#include "vm/startup/threads/MainThreadRequests.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/interpreter/procedures/ProcedureReferences.h"
#include "vm/types/state/ThreadRecord.h"
#include "vm/code/codeinstances/CodeInstance.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

using sourcetest::CallText;
using sourcetest::CProcedureProject;
using sourcetest::Procedure;

// The integer operators answer 64-bit integers.
int32_t nIntegerOf(const CStackEntry& slot) {
  // Other kinds answer -1, so a result slot still empty after a failed call reads as -1, the value
  // the main thread tables expect for their failures.
  if (slot.nKind() == kTypeInt32) return slot.Get<int32_t>();
  if (slot.nKind() == kTypeInt64) return int32_t(slot.Get<int64_t>());
  return -1;
}

class RunCallTest : public CRaisedErrorsTest {
 protected:
  void SetUp() override {
    CRaisedErrorsTest::SetUp();
    project.Add(Procedure(u"Sum", u"", 1, "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_LOCAL_INT32 1\nOP_ADD_INT\nOP_RETURN_VALUE", 2));
    project.Add(Procedure(u"Eleven", u"", 2, "OP_PUSH_INT32 11\nOP_RETURN_VALUE"));
    project.Add(Procedure(u"Nothing", u"", 3, "OP_RETURN"));
    // Broken calls procedure 77, which this project does not hold, so it builds but raises an
    // error when it runs (1134 in the callback table).
    project.Add(Procedure(u"Broken", u"", 4, CallText("", 0, 77) + "OP_RETURN_VALUE"));
    ASSERT_TRUE(project.bBuild());
    project.Attach(h.context);
  }
  CCodeEntry* pProcedure(const char16_t* name) {
    CCodeEntry* p = nullptr;
    h.context.bFindProcedure(name, u"", &p);
    return p;
  }
  // Pushes an empty result slot, a second slot (the procedure reference's
  // place) and the integers.
  CStackEntry* pPushFrame(const std::vector<int32_t>& arguments, int32_t nReference = 0) {
    // For {4, 5} the stack becomes result, reference, 4, 5, and the returned pointer is top - 2 -
    // 2, the result slot. The reference slot is pushed even when it stays empty, so the arguments
    // start two slots above the result in either case and callers pop four slots.
    CExecContext& c = h.context;
    EXPECT_TRUE(c.bPushEmpty(nullptr));
    EXPECT_TRUE(nReference ? c.bPushInt32(nReference, nullptr) : c.bPushEmpty(nullptr));
    for (int32_t n : arguments) EXPECT_TRUE(c.bPushInt32(n, nullptr));
    return c.m_pStackTop - arguments.size() - 2;
  }

  CInterpreterHarness h;
  CProcedureProject project;
};

// Pushes the integers of the vector in pData; a vector starting with -1
// fails with error 1063 after pushing one slot.
int32_t PushIntegers(CExecContext* pContext, void* pData) noexcept {
  const auto& values = *static_cast<const std::vector<int32_t>*>(pData);
  // The slot pushed before the failure leaves a half-built argument list, which the callback must
  // drop by itself: the test expects depth 0 for this case too.
  if (!values.empty() && values[0] == -1) {
    pContext->bPushInt32(0, nullptr);
    SetVmError(&pContext->m_clError, 1063u, 0u);
    return -1;
  }
  for (int32_t n : values) pContext->bPushInt32(n, nullptr);
  // The count tells the callback how many slots are arguments; a negative count means failure.
  return int32_t(values.size());
}

TEST_F(RunCallTest, CallbacksAnswerTheFirstWordOfTheirResult) {
  struct SCase {
    const char16_t* pszName;
    std::vector<int32_t> arguments;
    // The sum -7 + 2 comes back as the bit pattern of -5 in an unsigned word. A procedure without
    // a result, and a call that fails, both answer 0.
    uint32_t nAnswer;
    int32_t nRaised;  // 0: nothing raised
  } const cases[] = {
      {u"Sum", {4, 5}, 9, 0},
      {u"Sum", {-7, 2}, uint32_t(-5), 0},
      {u"Eleven", {}, 11, 0},
      {u"Nothing", {}, 0, 0},
      {u"Broken", {}, 0, 1134},
      {u"Sum", {-1}, 0, 1063},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.pszName, c.pszName + std::char_traits<char16_t>::length(c.pszName)));
    gRaised = SRaised{};
    // A raised error ends the context's run: each case has its own.
    CInterpreterHarness run;
    project.Attach(run.context);
    std::vector<int32_t> arguments = c.arguments;
    CCodeEntry* pEntry = nullptr;
    ASSERT_TRUE(run.context.bFindProcedure(c.pszName, u"", &pEntry));
    EXPECT_EQ(run.context.nRunCallback(pEntry, {PushIntegers, &arguments}), c.nAnswer);
    EXPECT_EQ(gRaised.nCode, c.nRaised);
    // These hold after the failing cases as well: neither slots, nor a saved call, nor a current
    // code instance may outlast the callback.
    EXPECT_EQ(run.context.nStackDepth(), 0u);
    EXPECT_EQ(run.context.m_pCallSave, nullptr);
    EXPECT_EQ(run.context.m_pCodeInstance, nullptr);
  }
}

TEST_F(RunCallTest, CallbackOfAnotherThreadOrWithoutProcedureIsRefused) {
  std::vector<int32_t> arguments{1, 2};
  EXPECT_EQ(h.context.nRunCallback(nullptr, {PushIntegers, &arguments}), 0u);
  SThreadRecord other;
  // An id one above the current thread's makes the context belong to another thread, so the valid
  // procedure Sum is refused too. Both refusals are silent: answer 0, nothing pushed and nothing
  // raised.
  other.m_nThreadId = platform::CurrentThreadId() + 1;
  h.context.m_pThread = &other;
  EXPECT_EQ(h.context.nRunCallback(pProcedure(u"Sum"), {PushIntegers, &arguments}), 0u);
  // The record is a local of this test while the context lives on in the fixture, so the pointer
  // is cleared first.
  h.context.m_pThread = nullptr;
  EXPECT_EQ(h.context.nStackDepth(), 0u);
  EXPECT_EQ(gRaised.nCount, 0);
}

struct SThroughSeen {
  uint32_t n = 0;
  int32_t nFirst = 0;
  int32_t nAnswer = 0;
};
// The result is written before the answer is given, so the case answering 2 fails and still finds
// 100 in its slot.
int32_t RecordThrough(const SEventHook& hook, CStackEntry* pFirst, uint32_t n, CStackEntry* pResult, void*, uint32_t,
                      CExecContext*) noexcept {
  auto* pSeen = static_cast<SThroughSeen*>(hook.pUserData);
  pSeen->n = n;
  pSeen->nFirst = pFirst->Get<int32_t>();
  pResult->SetInt32(100);
  return pSeen->nAnswer;
}

// A run with the code and one through a call-through leave the arguments
// and the result slot, and give the code instance back.
TEST_F(RunCallTest, RunCallRunsTheCodeOrTheCallThrough) {
  struct SCase {
    const char* pszWhat;
    bool bThrough;
    int32_t nAnswer;  // of the call-through
    bool bDone;
    int32_t nResult;
  } const cases[] = {
      {"code", false, 0, true, 5},
      {"call-through done", true, 0, true, 100},
      {"call-through done and stopped", true, 1, true, 100},
      {"call-through failed", true, 2, false, 100},
  };
  CExecContext& c = h.context;
  for (const SCase& t : cases) {
    SCOPED_TRACE(t.pszWhat);
    SThroughSeen seen{0, 0, t.nAnswer};
    const SEventHook through{0, RecordThrough, &seen};
    // The run takes a frame of result, 2, 3 without a reference slot. Adding 1 skips the lowest
    // slot pushed and makes the second one the result; the skipped slot is why four slots are
    // popped at the end although the frame has three.
    CStackEntry* pResult = pPushFrame({2, 3}) + 1;
    CCodeInstance* pInstance = nullptr;
    ASSERT_EQ(project.store.nGetInstance(pProcedure(u"Sum"), &pInstance, c.m_pCodeHost, &c.m_clError), kModuleReady);
    CExecContext::SRunCall call;
    call.pInstance = pInstance;
    call.pCallThrough = t.bThrough ? &through : nullptr;
    call.n = 2;
    call.pFrameBase = pResult;
    EXPECT_EQ(c.bRunCall(call), t.bDone);
    EXPECT_EQ(c.m_pStackTop, pResult + 3);
    EXPECT_EQ(nIntegerOf(*pResult), t.nResult);
    if (t.bThrough) {
      EXPECT_EQ(seen.n, 2u);
      EXPECT_EQ(seen.nFirst, 2);
    }
    EXPECT_EQ(c.m_pCodeInstance, nullptr);
    c.PopN(4);
  }
}

TEST_F(RunCallTest, MainThreadCallsByNameOrReference) {
  CExecContext& c = h.context;
  // The library's start installs the main thread's queue: this test's
  // main thread takes no calls, so they run here.
  SetMainThreadPost(nullptr);
  SProcedureRefRequest request;
  request.pszName = u"Sum";
  SProcedureReference* pReference = c.pProcedureRef(request, 0, &c.m_clError);
  ASSERT_NE(pReference, nullptr);
  const int32_t nReference = int32_t(reinterpret_cast<uintptr_t>(pReference));
  struct SCase {
    const char* pszWhat;
    const char16_t* pszName;  // null: the reference slot names it
    int32_t nReference;
    int32_t nAnswer;
    int32_t nError;
    int32_t nResult;
  } const cases[] = {
      {"by name", u"Sum", 0, 1, 0, 9},
      {"by reference", nullptr, nReference, 1, 0, 9},
      {"slot without a reference", nullptr, 0, 0, 1177, -1},
      {"unknown name", u"Missing", 0, 0, 1027, -1},
  };
  for (const SCase& t : cases) {
    SCOPED_TRACE(t.pszWhat);
    CStackEntry* pResult = pPushFrame({4, 5}, t.nReference);
    CXError error;
    // One parameter serves both forms: the address of a name, or the address of the frame's
    // reference slot directly above the result.
    const void* pName = t.pszName ? static_cast<const void*>(t.pszName) : pResult + 1;
    EXPECT_EQ(c.nCallInMainThread(pName, 2, &error), t.nAnswer);
    EXPECT_EQ(error.nCode, t.nError);
    EXPECT_EQ(nIntegerOf(*pResult), t.nResult);
    EXPECT_EQ(c.m_pStackTop, pResult + 4);
    c.PopN(4);
  }
  InstallMainThreadRequests();
}

// The main thread of the test: a thread started for each request posted.
std::thread gMainThread;
uint32_t gMainThreadId = 0;
// The post returns without waiting for the run. The test must join the thread before the next
// post, because assigning to a std::thread that is still joinable ends the program.
bool PostToThread(MainThreadRun pfnRun, void* pRequest) noexcept {
  gMainThread = std::thread([pfnRun, pRequest] {
    gMainThreadId = platform::CurrentThreadId();
    pfnRun(pRequest, true);
  });
  return true;
}
bool RefusePost(MainThreadRun, void*) noexcept { return false; }

// The reference and the name forms are carried to the main thread, which
// runs them while the caller waits; a refused post fails the call.
TEST_F(RunCallTest, CallsFromAnotherThreadRunOnTheMainThread) {
  CExecContext& c = h.context;
  SThreadRecord mainThread;
  SThreadRecord languageThread;
  // Two different records make the context's thread differ from the main thread, which sends the
  // call through the post function instead of running it here.
  MachineObjects().pMainThread = &mainThread;
  c.m_pThread = &languageThread;
  struct SCase {
    const char* pszWhat;
    MainThreadPost pfnPost;
    const char16_t* pszName;
    int32_t nAnswer;
    int32_t nError;  // -1: any error
    int32_t nResult;
  } const cases[] = {
      {"posted", PostToThread, u"Sum", 1, 0, 9},
      {"posted, failing", PostToThread, u"Broken", 0, -1, -1},
      {"refused", RefusePost, u"Sum", 0, int32_t(kErrCodeCannotRun), -1},
      {"unknown name", PostToThread, u"Missing", 0, 1027, -1},
  };
  for (const SCase& t : cases) {
    SCOPED_TRACE(t.pszWhat);
    SetMainThreadPost(t.pfnPost);
    gMainThreadId = 0;
    CStackEntry* pResult = pPushFrame({4, 5});
    CXError error;
    EXPECT_EQ(c.nCallInMainThread(t.pszName, 2, &error), t.nAnswer);
    // Joining also makes the id written by the other thread visible here. A refused post starts no
    // thread, hence the joinable test.
    if (gMainThread.joinable()) gMainThread.join();
    if (t.nError < 0)
      EXPECT_NE(error.nCode, 0);
    else
      EXPECT_EQ(error.nCode, t.nError);
    EXPECT_EQ(nIntegerOf(*pResult), t.nResult);
    // The unknown name is left out, since its case fixes only the error and not where the lookup
    // took place.
    if (t.pfnPost == PostToThread && t.nError != 1027) {
      EXPECT_NE(gMainThreadId, 0u);
      EXPECT_NE(gMainThreadId, platform::CurrentThreadId());
    }
    EXPECT_EQ(c.m_pStackTop, pResult + 4);
    c.PopN(4);
  }
  InstallMainThreadRequests();
  c.m_pThread = nullptr;
  MachineObjects().pMainThread = nullptr;
}

}  // namespace
