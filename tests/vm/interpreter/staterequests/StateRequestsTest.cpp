// The states asked of a context from outside its run (a stop, an end, a
// restart, a resume) against the saves and restores of the run's state:
// the orders two threads may take are forced through the test builds' step
// hook, then left to two threads for a fixed count of rounds.
#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "tests/vm/interpreter/support/TestProject.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/types/variablemodel/VariableObject.h"

namespace {

// Runs the action once, at the first pass of the step after it is set.
// Release builds pass no step: the tests that force an order skip there.
class CStepAction {
 public:
  CStepAction(EStateStep nStep, std::function<void(CExecContext&)> action)
      : m_nStep(nStep), m_action(std::move(action)) {
    gpAction = this;
#ifndef NDEBUG
    gpfnStateStepHook = Pass;
#endif
  }
  ~CStepAction() {
#ifndef NDEBUG
    gpfnStateStepHook = nullptr;
#endif
    gpAction = nullptr;
  }
  CStepAction(const CStepAction&) = delete;
  CStepAction& operator=(const CStepAction&) = delete;

 private:
  static void Pass(CExecContext& context, EStateStep nStep) noexcept {
    if (!gpAction || nStep != gpAction->m_nStep) return;
    CStepAction* pAction = gpAction;
    gpAction = nullptr;  // the action's own steps pass freely
    pAction->m_action(context);
  }
  static inline CStepAction* gpAction = nullptr;
  const EStateStep m_nStep;
  const std::function<void(CExecContext&)> m_action;
};

void ExpectState(const CExecContext& context, int32_t nState) {
  EXPECT_EQ(context.m_nState, nState);
  EXPECT_EQ(context.m_bRun, nState == kStateRunning);
}

class ForcedStateOrderTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef NDEBUG
    GTEST_SKIP() << "release builds have no state step hook";
#endif
  }
};

// A request that lands between the save's mark and its read of the state
// is either read with the state or counted after the mark: it stays over
// the nested run's own state.
TEST_F(ForcedStateOrderTest, ARequestBetweenTheStepsOfASaveStays) {
  for (const int32_t nAsked : {kStateStopped, kStateRestart, kStateRunning}) {
    SCOPED_TRACE(nAsked);
    CExecContext context;
    CExecContext::SSavedState saved{};
    {
      CStepAction ask(EStateStep::kSaveMarked, [&](CExecContext& target) { target.AskState(nAsked); });
      saved = context.SaveState();
    }
    context.ResetState();  // the nested run's entry
    context.RestoreState(saved);
    ExpectState(context, nAsked);
  }
}

// The run's thread coming between a request's first write of its state
// and its count: the request's state stays after the run's restore.
TEST_F(ForcedStateOrderTest, ARunThatComesWithinARequestKeepsIt) {
  struct SCase {
    const char* pszName;
    EStateStep nStep;
    bool bSaveThere;  // the run saves there (else it restores an earlier save there)
  } const cases[] = {
      {"restore before the count", EStateStep::kRequestSet, false},
      {"save before the count", EStateStep::kRequestSet, true},
      {"restore after the count", EStateStep::kRequestCounted, false},
      {"save after the count", EStateStep::kRequestCounted, true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszName);
    CExecContext context;
    const uint32_t nMark = context.nStateRequestMark();
    CExecContext::SSavedState saved = context.SaveState();
    {
      CStepAction run(c.nStep, [&](CExecContext& target) {
        if (!c.bSaveThere) return target.RestoreState(saved);
        saved = target.SaveState();
        target.ResetState();
      });
      context.AskState(kStateStopped);
    }
    if (c.bSaveThere) context.RestoreState(saved);
    ExpectState(context, kStateStopped);
    EXPECT_TRUE(context.bStopAskedSince(nMark));
  }
}

// Two requests that overlap end in the state asked last (counted last),
// which a later restore keeps when it is a stop.
TEST_F(ForcedStateOrderTest, OverlappingRequestsEndInTheStateAskedLast) {
  struct SCase {
    const char* pszName;
    bool bThreadStopFirst;  // the first is the thread's own stop (else AskState)
    int32_t nFirst;
    EStateStep nStep;  // where the second comes, whole
    int32_t nSecond;
    int32_t nLast;
  } const cases[] = {
      {"resume before the stop's count", false, kStateStopped, EStateStep::kRequestSet, kStateRunning, kStateStopped},
      {"resume after the stop's count", false, kStateStopped, EStateStep::kRequestCounted, kStateRunning,
       kStateRunning},
      {"stop before the resume's count", false, kStateRunning, EStateStep::kRequestSet, kStateStopped, kStateRunning},
      {"stop after the resume's count", false, kStateRunning, EStateStep::kRequestCounted, kStateStopped,
       kStateStopped},
      {"resume after the thread stop's count", true, kStateStopped, EStateStep::kRequestCounted, kStateRunning,
       kStateRunning},
      {"restart after the thread stop's count", true, kStateStopped, EStateStep::kRequestCounted, kStateRestart,
       kStateRestart},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszName);
    CExecContext context;
    const CExecContext::SSavedState saved = context.SaveState();
    {
      CStepAction second(c.nStep, [&](CExecContext& target) { target.AskState(c.nSecond); });
      if (c.bThreadStopFirst) {
        context.AskThreadStop();
      } else {
        context.AskState(c.nFirst);
      }
    }
    ExpectState(context, c.nLast);
    context.ResetState();
    context.RestoreState(saved);
    ExpectState(context, c.nLast);
  }
}

// A request that lands while a restore writes the state it chose wins.
TEST_F(ForcedStateOrderTest, ARequestWhileARestoreWritesWins) {
  struct SCase {
    int32_t nBefore;  // asked since the save, before the restore (0 none)
    int32_t nAsked;   // asked while the restore writes
    int32_t nAfter;
  } const cases[] = {
      {0, kStateStopped, kStateStopped},
      {kStateRunning, kStateRestart, kStateRestart},
      {kStateStopped, kStateRunning, kStateRunning},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.nAsked);
    CExecContext context;
    const CExecContext::SSavedState saved = context.SaveState();
    if (c.nBefore) context.AskState(c.nBefore);
    {
      CStepAction ask(EStateStep::kRestoreChosen, [&](CExecContext& target) { target.AskState(c.nAsked); });
      context.RestoreState(saved);
    }
    ExpectState(context, c.nAfter);
  }
}

// The count of requests wraps at the top of the word: a stop asked across
// the wrap is still told from the save's mark.
TEST(StateRequestsTest, AStopAskedAcrossTheCountsWrapStays) {
  CExecContext context;
  context.m_nStateRequests = 0xffffff00u | kStateRunning;  // the highest count
  const CExecContext::SSavedState saved = context.SaveState();
  context.AskState(kStateStopped);
  EXPECT_TRUE(context.bStopAskedSince(saved.nMark));
  context.ResetState();
  context.RestoreState(saved);
  ExpectState(context, kStateStopped);
}

// An object whose last release runs the given action.
class CReleaseAction final : public CVariableObject {
 public:
  explicit CReleaseAction(std::function<void()> action) : m_action(std::move(action)) {}
  int32_t nGetKind() noexcept override { return 99; }
  void DeleteThis(bool) noexcept override {
    m_action();
    delete this;
  }

 private:
  const std::function<void()> m_action;
};

// A state asked of the context while the end of its use releases what it
// holds (the releases may run code) stays; otherwise its own state comes
// back, a thread's end included.
TEST(StateRequestsTest, TheEndOfAContextsUseKeepsAStopAskedDuringItsReleases) {
  struct SCase {
    int32_t nBefore;
    int32_t nAsked;  // of the tree, during the releases (0 none)
    int32_t nAfter;
  } const cases[] = {
      {kStateRunning, kStateStopped, kStateStopped},
      {kStateThreadEnding, kStateRestart, kStateRestart},
      {kStateThreadEnding, 0, kStateThreadEnding},
      {kStateRunning, 0, kStateRunning},
  };
  sourcetest::CTestProject project;
  CExecContext root;
  ASSERT_TRUE(root.bReserveStack());
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.nAsked);
    CExecContext* pContext = root.pNewChildContextFor(nullptr, 1, pNewProjectLink(&project));
    ASSERT_TRUE(pContext);
    int32_t nStateAtRelease = -1;
    auto* pObject = new CReleaseAction([&] {
      nStateAtRelease = pContext->m_nState;
      if (c.nAsked) root.SetTreeState(c.nAsked, nullptr);
    });
    SCodeBlock block;
    auto* pCode = new CRunningCode(&block);
    pCode->m_objectRefs.push_back(pObject);
    pContext->SetHeldCodeInstance(pCode);
    pCode->Release();
    pContext->m_nState = c.nBefore;
    pContext->m_bRun = c.nBefore == kStateRunning;

    pContext->ResetAfterRun();
    EXPECT_EQ(nStateAtRelease, kStateRunning) << "the releases run as a running context";
    ExpectState(*pContext, c.nAfter);
    pContext->Release();
  }
}

// Where two threads meet: the last to come runs the action first, then
// both go on. A mutex and a condition, which the thread checker follows.
class CMeeting {
 public:
  explicit CMeeting(std::function<void()> onMeet = [] {}) : m_onMeet(std::move(onMeet)) {}
  void Meet() {
    std::unique_lock<std::mutex> lock(m_mutex);
    const uint32_t nRound = m_nRound;
    if (++m_nCome < 2) return m_met.wait(lock, [&] { return m_nRound != nRound; });
    m_nCome = 0;
    ++m_nRound;
    m_onMeet();
    m_met.notify_all();
  }

 private:
  const std::function<void()> m_onMeet;
  std::mutex m_mutex;
  std::condition_variable m_met;
  uint32_t m_nCome = 0;
  uint32_t m_nRound = 0;
};

// Two threads for a fixed count of rounds, each round started together
// and checked when both are done: the rounds whose check failed.
int nFailedRounds(CExecContext& context, const std::function<void()>& first, const std::function<void()>& second,
                  const std::function<bool()>& check) {
  constexpr int kRounds = 2000;
  int nFailed = 0;
  CMeeting start;
  CMeeting done([&] {
    if (!check()) ++nFailed;
    context.ResetState();
  });
  auto run = [&](const std::function<void()>& side) {
    for (int i = 0; i < kRounds; ++i) {
      start.Meet();
      side();
      done.Meet();
    }
  };
  std::thread other(run, std::cref(second));
  run(first);
  other.join();
  return nFailed;
}

bool bStateIs(const CExecContext& context, int32_t nState) {
  return context.m_nState == nState && context.m_bRun == (nState == kStateRunning);
}

// A stop and a resume asked together from two threads: the state and the
// run flag end as the request counted last asked.
TEST(StateRequestsTest, AStopAndAResumeFromTwoThreadsEndInTheLastAsked) {
  CExecContext context;
  uint32_t nMark = context.nStateRequestMark();
  EXPECT_EQ(nFailedRounds(
                context, [&] { context.AskState(kStateStopped); }, [&] { context.AskState(kStateRunning); },
                [&] {
                  const bool bAgree = bStateIs(context, context.bStopAskedSince(nMark) ? kStateStopped : kStateRunning);
                  nMark = context.nStateRequestMark();
                  return bAgree;
                }),
            0);
}

// A stop asked while the run's thread saves its state, lowers it for a
// nested run and restores it: the stop stays.
TEST(StateRequestsTest, AStopFromAnotherThreadStaysOverANestedRun) {
  CExecContext context;
  EXPECT_EQ(nFailedRounds(
                context, [&] { context.AskState(kStateStopped); },
                [&] {
                  const CExecContext::SSavedState saved = context.SaveState();
                  context.ResetState();
                  context.RestoreState(saved);
                },
                [&] { return bStateIs(context, kStateStopped); }),
            0);
}

}  // namespace
