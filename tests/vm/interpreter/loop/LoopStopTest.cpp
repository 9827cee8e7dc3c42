// A loop made only of the dispatch loop's inline forms, or a text walk
// that runs its loop body on its own, runs on a thread of its own; a stop
// asked from another thread (the context's state raised, or the state set
// on the tree by the end of the application) ends it at its next jump
// backwards.
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "common/values/TypeCodes.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "vm/interpreter/project/ProjectLink.h"

namespace {

using Clock = std::chrono::steady_clock;

// The loop's reaction is the processor time its thread spends from the
// request to its end: on a loaded machine the thread may wait for a
// processor in between, which is no time of the loop's.
constexpr auto kStopLimit = std::chrono::milliseconds(1);
// Attempts per loop: one where the asking thread is not interrupted between
// reading the clock and asking shows the loop's own reaction time.
constexpr int kAttempts = 20;

Clock::duration CpuTime(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

struct SLoop {
  const char* pszName;
  std::string code;  // counts its passes in local 0
};

// Walks over 524,288 parts, one after the other without end: read and
// drop the part, count, next pass. One walk alone ends in a few
// milliseconds in an optimised build, before a stop asked by a thread
// that waits for a processor on a loaded machine.
std::string TextWalk() {
  std::string text;
  for (int i = 0; i < 1 << 19; ++i) text += "a;";
  return "top:\n        OP_PUSH_TEXT t:\"" + text + R"(" d:0
        OP_PUSH_TEXT t:";" d:0
        OP_PUSH_INT32 0
        OP_FOREACH_START b:2 w:1 d:0 d:0 d:0 d:0 d:0 d:0 j:@done
      pass:
        OP_LOOP_ELEMENT 0
        OP_POP
        OP_INC_LOCAL_INT32 0
        OP_FOREACH_NEXT 1 @pass
      done:
        OP_JUMP @top)";
}

const std::vector<SLoop>& Loops() {
  static const std::vector<SLoop> loops = {
      {"jump", R"(
      top:
        OP_INC_LOCAL_INT32 0
        OP_JUMP @top)"},
      {"integer compare-jump", R"(
      top:
        OP_INC_LOCAL_INT32 0
        OP_PUSH_INT32 0
        OP_PUSH_INT32 1
        OP_GT_INT_JUMP_IF_FALSE @top
        OP_RETURN)"},
      {"real compare-jump", R"(
      top:
        OP_DEC_LOCAL_INT32 0
        OP_PUSH_TYPED_CONST w:12 w:2 f64:0
        OP_PUSH_TYPED_CONST w:12 w:2 f64:1
        OP_GT_REAL_JUMP_IF_FALSE @top
        OP_RETURN)"},
      {"counted loop", R"(
        OP_PUSH_INT32 2147483647
        OP_FOR_START b:1 b:1 b:1 j:@done
      pass:
        OP_INC_LOCAL_INT32 0
        OP_FOR_STEP_INT @pass
      done:
        OP_RETURN)"},
      {"text walk", TextWalk()},
  };
  return loops;
}

enum class EStop { kRaiseState, kTreeState };
enum class EEntry { kRunInstance, kExecute };

// Runs the loop on a thread, waits until it counts, stops it from here:
// the processor time its thread spent from the request to the end of the run.
Clock::duration StopTime(const SLoop& loop, EEntry entry, EStop stop) {
  CInterpreterHarness h;
  h.AddLocal(kTypeInt32);
  h.Load(loop.code, 600);
  // The tree stop reaches the running context as a child of the one stopped.
  CExecContext* pRunner = &h.context;
  if (stop == EStop::kTreeState) pRunner = h.context.pNewChildContextFor(nullptr, 1, pNewProjectLink(nullptr));
  EXPECT_TRUE(pRunner);
  if (!pRunner) return Clock::duration::max();
  Clock::duration ended{};
  std::thread runner([&] {
    CStackEntry result{};
    if (entry == EEntry::kRunInstance) {
      EXPECT_FALSE(pRunner->bRunInstance(h.code.get(), nullptr, &result, false)) << "a stopped run does not answer";
    } else {
      pRunner->m_pCodeInstance = h.code.get();
      h.code->m_pContext = pRunner;
      pRunner->Execute(nullptr, nullptr, nullptr);
    }
    ended = CpuTime(CLOCK_THREAD_CPUTIME_ID);
  });
  clockid_t runnerClock;
  EXPECT_EQ(pthread_getcpuclockid(runner.native_handle(), &runnerClock), 0);
  std::atomic_ref<const int32_t> counter(*reinterpret_cast<const int32_t*>(h.pLocalStorage(0)));
  while (counter.load(std::memory_order_relaxed) == 0) std::this_thread::yield();
  const Clock::duration asked = CpuTime(runnerClock);
  if (stop == EStop::kRaiseState)
    pRunner->RaiseState(kStateStopped);
  else
    h.context.SetTreeState(kStateStopped, nullptr);
  runner.join();
  // A run from outside gives the context its state back, unless the stop
  // was asked as a request; the execution loop leaves the stop in place.
  if (entry == EEntry::kExecute || stop == EStop::kTreeState) {
    EXPECT_EQ(pRunner->m_nState, kStateStopped);
    EXPECT_FALSE(pRunner->m_bRun);
  }
  if (pRunner != &h.context) pRunner->Release();
  return ended - asked;
}

TEST(LoopStopTest, InlineLoopsStopAtTheirNextJumpBack) {
  for (const SLoop& loop : Loops()) {
    for (EEntry entry : {EEntry::kRunInstance, EEntry::kExecute}) {
      for (EStop stop : {EStop::kRaiseState, EStop::kTreeState}) {
        SCOPED_TRACE(testing::Message() << loop.pszName << (entry == EEntry::kExecute ? ", execute" : ", run")
                                        << (stop == EStop::kTreeState ? ", tree" : ", raise"));
        Clock::duration best = Clock::duration::max();
        for (int i = 0; i < kAttempts && best >= kStopLimit; ++i) best = std::min(best, StopTime(loop, entry, stop));
        EXPECT_LT(best, kStopLimit) << std::chrono::duration<double, std::micro>(best).count() << " us";
      }
    }
  }
}

}  // namespace
