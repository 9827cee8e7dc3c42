#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/Threads.h"
#include "tests/vm/interpreter/support/ProcedureProject.h"
#include "tests/vm/builtins/frame/BuiltinCallFixture.h"
#include "vm/interpreter/calls/CallsByNameContext.h"
#include "vm/interpreter/context/ContextMachine.h"
#include "vm/interpreter/calls/MainThreadCalls.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/types/state/ThreadRecord.h"
#include "vm/builtins/codecalls/ProcedureHandOff.h"
#include "vm/startup/LibraryEndHooks.h"
#include "vm/startup/threads/MainThreadRequests.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/variables/procedures/ProcedureList.h"

namespace {

using namespace builtincalls;
using sourcetest::CProcedureProject;
using sourcetest::Procedure;

constexpr uint32_t kProcedureValue = 244, kMainThread = 293, kCallback = 311;
constexpr int kWithKind = 0, kWithoutKind = 1;

std::string Text(const std::string& text) { return "OP_PUSH_TEXT t:\"" + text + "\" d:0\n"; }
std::string Int(int32_t value) { return "OP_PUSH_INT32 " + std::to_string(value) + "\n"; }

class ProcedureHandOffTest : public CBuiltinCallTest {
 protected:
  void SetUp() override {
    CBuiltinCallTest::SetUp();
    project.Add(Procedure(u"Sum", u"", 1, "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_LOCAL_INT32 1\nOP_ADD_INT\nOP_RETURN_VALUE", 2));
    ASSERT_TRUE(project.bBuild());
    project.Attach(h.context);
  }
  void TearDown() override {
    ReleaseResult();
    h.context.m_pCodeStore = nullptr;
    h.context.m_pCodeHost = nullptr;
    CBuiltinCallTest::TearDown();
  }
  // Runs code that calls and drops the element's result, then returns 5:
  // true when the program went on after the call.
  bool bGoesOn(const std::string& call) {
    return bRunReturning(call + "\nOP_POP\n" + Int(5)) && h.result.Get<int32_t>() == 5;
  }
  CProcedureProject project;
};

TEST_F(ProcedureHandOffTest, AProcedureValueHoldsTheProcedureOfTheNameOrStaysEmpty) {
  struct SCase {
    const char* name;
    int32_t kind;  // -1: the syntax without a kind
    bool holds;
    int32_t error;  // the non-fatal error, 0 for none
  };
  const SCase cases[] = {
      {"Sum", -1, true, 0},
      {"sum", 10, true, 0},
      {"Sum", 8, true, 0},
      {"Sum", 9, true, 0},
      {"Missing", -1, false, int32_t(kErrProcedureNotFound)},
      {"", 10, false, int32_t(kErrProcedureNotFound)},
      {"Sum", 7, false, int32_t(kErrProcessKindInvalid)},   // just below the procedure kinds
      {"Sum", 11, false, int32_t(kErrProcessKindInvalid)},  // just above them
      {"Sum", 0, false, int32_t(kErrProcessKindInvalid)},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "/" + std::to_string(c.kind));
    h.context.m_clError2.Reset();
    const std::string code = c.kind < 0 ? CallCode(Text(c.name), 1, kProcedureValue, kWithoutKind)
                                        : CallCode(Text(c.name) + Int(c.kind), 2, kProcedureValue, kWithKind);
    ASSERT_TRUE(bRunReturning(code)) << gRaised.nCode;
    ASSERT_EQ(h.result.nKind(), kCodeProcedureValue);
    CProcedureList* value = pProcedureListOf(h.result);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->Procedures().size(), c.holds ? 1u : 0u);
    EXPECT_EQ(value->nRefCount(), 1) << "the result holds the only reference";
    EXPECT_EQ(h.context.m_clError2.nCode, c.error);
    if (!c.holds) {
      EXPECT_TRUE(bGoesOn(code)) << "the failure is not fatal";
    }
  }
}

TEST_F(ProcedureHandOffTest, AProcedureValueCallsItsProcedureLater) {
  ASSERT_TRUE(bRunReturning(CallCode(Text("Sum"), 1, kProcedureValue, kWithoutKind)));
  CProcedureList* value = pProcedureListOf(h.result);
  ASSERT_NE(value, nullptr);
  CStackEntry arguments[2]{};
  arguments[0].SetInt32(30);
  arguments[1].SetInt32(12);
  CStackEntry result{};
  ASSERT_EQ(value->nCallAll({arguments, 2, &result, 0, &h.context}), 0) << h.context.m_clError.nCode;
  EXPECT_EQ(result.Get<int32_t>(), 42);
  result.Clear(&h.context);
}

TEST_F(ProcedureHandOffTest, TheProcessCallbackIsReplacedAndThePreviousOneReleased) {
  struct SCase {
    const char* name;
    bool holds;
    int32_t error;  // the non-fatal error, 0 for none
  };
  const SCase cases[] = {
      {"Sum", true, 0},
      {"SUM", true, 0},  // the same procedure again: a new callback all the same
      {"Missing", false, int32_t(kErrProcedureNotFound)},
      {"Sum", true, 0},
      {"", false, 0},  // only clears it
      {"", false, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CProcedureList* previous = pProcessCallback();
    h.context.m_clError2.Reset();
    EXPECT_TRUE(bGoesOn(CallCode(Text(c.name), 1, kCallback, 0))) << gRaised.nCode;
    EXPECT_EQ(h.context.m_clError2.nCode, c.error);
    if (previous) {
      EXPECT_EQ(previous->nRefCount(), 1) << "the previous callback was released";
      previous->Release();
    }
    CProcedureList* now = pProcessCallback();
    ASSERT_EQ(now != nullptr, c.holds);
    if (now) {
      EXPECT_NE(now, previous);
      EXPECT_EQ(now->Procedures().size(), 1u);
      EXPECT_EQ(now->nRefCount(), 2) << "the callback's reference and ours";
      now->Release();
    }
  }
}

TEST_F(ProcedureHandOffTest, TheLibraryEndReleasesTheProcessCallback) {
  ASSERT_TRUE(bGoesOn(CallCode(Text("Sum"), 1, kCallback, 0))) << gRaised.nCode;
  CProcedureList* held = pProcessCallback();
  ASSERT_NE(held, nullptr);
  RunLibraryEndHooks();
  EXPECT_EQ(pProcessCallback(), nullptr);
  EXPECT_EQ(held->nRefCount(), 1) << "only our reference is left";
  held->Release();
}

// The main thread of the test: a thread started for each request posted.
std::thread gMainThread;
uint32_t gRanOn = 0;
bool PostToThread(MainThreadRun run, void* request) noexcept {
  gMainThread = std::thread([run, request] {
    gRanOn = platform::CurrentThreadId();
    run(request, true);
  });
  return true;
}
bool RefusePost(MainThreadRun, void*) noexcept { return false; }

class MainThreadCallTest : public ProcedureHandOffTest {
 protected:
  void TearDown() override {
    InstallMainThreadRequests();
    h.context.m_pThread = nullptr;
    MachineObjects().pMainThread = nullptr;
    ProcedureHandOffTest::TearDown();
  }
  SThreadRecord mainThread, languageThread;
};

TEST_F(MainThreadCallTest, TheProcedureRunsOnTheMainThreadWithTheFurtherArguments) {
  struct SCase {
    const char* what;
    bool onMainThread;  // the caller runs there
    MainThreadPost post;
    const char* name;
    int32_t result;
    int32_t error;  // the fatal error raised, 0 for none
  };
  const SCase cases[] = {
      {"from the main thread", true, PostToThread, "Sum", 9, 0},
      {"from another thread", false, PostToThread, "Sum", 9, 0},
      {"the main thread takes no request", false, RefusePost, "Sum", 0, int32_t(kErrCodeCannotRun)},
      {"unknown name", true, PostToThread, "Missing", 0, int32_t(kErrProcedureNotFound)},
      {"unknown name from another thread", false, PostToThread, "Missing", 0, int32_t(kErrProcedureNotFound)},
  };
  MachineObjects().pMainThread = &mainThread;
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    gRaised = SRaised{};
    gRanOn = 0;
    SetMainThreadPost(c.post);
    h.context.m_pThread = c.onMainThread ? &mainThread : &languageThread;
    const bool ran = bRunReturning(CallCode(Text(c.name) + Int(4) + Int(5), 3, kMainThread, 0));
    if (gMainThread.joinable()) gMainThread.join();
    EXPECT_EQ(ran, c.error == 0);
    EXPECT_EQ(gRaised.nCode, c.error);
    if (c.error == 0) {
      EXPECT_EQ(h.result.Get<int32_t>(), c.result);
    }
    const bool posted = !c.onMainThread && c.error == 0;
    EXPECT_EQ(gRanOn != 0, posted) << "a request only from another thread";
    if (posted) {
      EXPECT_NE(gRanOn, platform::CurrentThreadId());
    }
  }
}

}  // namespace
