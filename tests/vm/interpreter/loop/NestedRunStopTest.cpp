// Runs that save the context's state and give it back afterwards (a run of
// code as a call of its own, an evaluation), and code that absorbs its own
// errors: a stop asked from outside while they run stays once they end, the
// run flag down, while their own errors end as they always did.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "vm/interpreter/project/ProjectLink.h"

namespace {

// Runs the harness's code in the context the way the place does.
struct SPlace {
  const char* pszName;
  std::function<void(CExecContext&, CInterpreterHarness&)> run;
};

const SPlace kPlaces[] = {
    {"run as a call of its own",
     [](CExecContext& context, CInterpreterHarness& h) {
       CStackEntry result{};
       context.bRunInstance(h.code.get(), nullptr, &result, false);
     }},
    {"evaluation",
     [](CExecContext& context, CInterpreterHarness& h) {
       CTypedValue value;
       context.EvaluateInstance(h.code.get(), nullptr, &value, false, nullptr);
     }},
    {"code that absorbs its errors",
     [](CExecContext& context, CInterpreterHarness& h) {
       h.code->m_bAbsorbErrors = true;
       context.m_pCodeInstance = h.code.get();
       h.code->m_pContext = &context;
       context.Execute(nullptr, nullptr, nullptr);
     }},
};

// Counts its passes in local 0 until the run is stopped.
constexpr const char* kLoop = R"(
      top:
        OP_INC_LOCAL_INT32 0
        OP_JUMP @top)";

// A fatal error of the code's own (modulo by zero), then 7 in local 1.
constexpr const char* kOwnError = R"(
        OP_PUSH_INT32 1
        OP_PUSH_INT32 0
        OP_MOD_INT
        OP_PUSH_INT32 7
        OP_STORE_LOCAL 1
        OP_RETURN)";

TEST(NestedRunStopTest, AStopAskedDuringTheRunStaysAfterIt) {
  for (const SPlace& place : kPlaces) {
    SCOPED_TRACE(place.pszName);
    CInterpreterHarness h;
    h.AddLocal(kTypeInt32);
    h.AddLocal(kTypeInt32);
    h.Load(kLoop, 600);
    // The context that runs is a child: the end of the application stops
    // the tree below the one asked.
    CExecContext* pRunner = h.context.pNewChildContextFor(nullptr, 1, pNewProjectLink(nullptr));
    ASSERT_TRUE(pRunner);
    std::atomic<bool> bEnded{false};
    std::thread runner([&] {
      place.run(*pRunner, h);
      bEnded = true;
    });
    std::atomic_ref<const int32_t> passes(*reinterpret_cast<const int32_t*>(h.pLocalStorage(0)));
    while (passes.load(std::memory_order_relaxed) == 0) std::this_thread::yield();
    h.context.SetTreeState(kStateStopped, nullptr);
    // A run that lost the stop is ended by a return instead, which fails
    // the checks below.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!bEnded && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    while (!bEnded) {
      pRunner->m_nState = kStateReturn;
      pRunner->m_bRun = false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    runner.join();
    EXPECT_EQ(pRunner->m_nState, kStateStopped);
    EXPECT_FALSE(pRunner->m_bRun) << "the code around the run stops";
    pRunner->m_pCodeInstance = nullptr;
    pRunner->Release();
  }
}

TEST(NestedRunStopTest, TheRunsOwnErrorEndsAsBefore) {
  struct SCase {
    const SPlace& place;
    bool bRestAfterError;  // the code after the error runs
  } const cases[] = {{kPlaces[0], false}, {kPlaces[1], false}, {kPlaces[2], true}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.place.pszName);
    CInterpreterHarness h;
    h.AddLocal(kTypeInt32);
    h.AddLocal(kTypeInt32);
    h.Load(kOwnError, 600);
    c.place.run(h.context, h);
    EXPECT_EQ(h.nLocalInt32(1), c.bRestAfterError ? 7 : 0);
    EXPECT_EQ(h.context.m_nState, kStateRunning) << "the state saved, or the error absorbed";
    EXPECT_TRUE(h.context.m_bRun);
    h.context.m_pCodeInstance = nullptr;
  }
}

// A stop asked from outside just as code that absorbs its errors drops its
// own stays: the code after the error does not run. The stop is asked at the
// step where the absorbed state is chosen (test builds only).
TEST(NestedRunStopTest, AStopAskedWhileAnErrorIsAbsorbedStays) {
#ifdef NDEBUG
  GTEST_SKIP() << "release builds have no state step hook";
#else
  CInterpreterHarness h;
  h.AddLocal(kTypeInt32);
  h.AddLocal(kTypeInt32);
  h.Load(kOwnError, 600);
  static bool bAsked;
  bAsked = false;
  gpfnStateStepHook = [](CExecContext& context, EStateStep nStep) noexcept {
    if (nStep != EStateStep::kRestoreChosen || bAsked) return;
    bAsked = true;
    context.AskState(kStateStopped);
  };
  kPlaces[2].run(h.context, h);
  gpfnStateStepHook = nullptr;
  EXPECT_TRUE(bAsked);
  EXPECT_EQ(h.nLocalInt32(1), 0);
  EXPECT_EQ(h.context.m_nState, kStateStopped);
  EXPECT_FALSE(h.context.m_bRun);
  h.context.m_pCodeInstance = nullptr;
#endif
}

}  // namespace
