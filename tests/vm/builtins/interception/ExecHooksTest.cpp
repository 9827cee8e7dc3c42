#include "vm/builtins/interception/ExecHooks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct SContext {
  std::vector<EHookOperation> performed;
  CContextHook end{[this](EHookOperation operation, CPropertyCommand&) {
    performed.push_back(operation);
    return uint32_t{7};
  }};
};

struct STracer final : ICallTracer {
  int started = 0, ended = 0;
  void CallStarted(EHookOperation, CPropertyCommand&) override { ++started; }
  void CallEnded(EHookOperation, CPropertyCommand&) override { ++ended; }
};

// A member of a chosen priority that only passes operations on.
class CPassingHook final : public CExecHook {
 public:
  explicit CPassingHook(int32_t priority) : m_priority(priority) {}
  int32_t nGetPriority() const noexcept override { return m_priority; }
  uint32_t nMergeFlags(uint32_t flags) noexcept override {
    m_flags = m_next->nMergeFlags(m_flags | (flags & 1));
    return flags & ~1u;
  }
  CExecHook* pSelf() noexcept override { return this; }
  void RemoveChain() noexcept override {
    m_next->RemoveChain();
    delete this;
  }
  uint32_t nOperate(EHookOperation operation, CPropertyCommand& command) override {
    return m_next->nOperate(operation, command);
  }

 private:
  int32_t m_priority;
};

TEST(ExecHooks, TheTimingMemberIsAddedOnceWhenTheProjectAsksForIt) {
  SContext context;
  SHookChain chain{&context.end, 0};
  STimingOptions off{{0x2, 0x4}};
  EXPECT_EQ(EnsureTimingHook(chain, &off, kStopwatchCounter, nullptr).head, &context.end);
  EXPECT_EQ(chain.state, 0u);  // asked again next time
  EXPECT_EQ(EnsureTimingHook(chain, nullptr, kStopwatchCounter, nullptr).head, &context.end);
  STimingOptions on{{0x2, 0x1}};
  CExecHook* timing = EnsureTimingHook(chain, &on, kStopwatchCounter, nullptr).head;
  ASSERT_NE(timing, &context.end);
  EXPECT_EQ(timing->nGetPriority(), kTimingHookPriority);
  EXPECT_EQ(timing->pNext(), &context.end);
  EXPECT_EQ(chain.state, kChainHasTiming);
  EXPECT_EQ(EnsureTimingHook(chain, &on, kStopwatchCounter, nullptr).head, timing);
  chain.head->RemoveChain();
}

TEST(ExecHooks, OnlyTheMemberNearestTheEndTimes) {
  SContext context;
  CExecHook* head = InsertExecHook(new CTimingHook(kStopwatchCounter, nullptr), &context.end);
  CExecHook* inner = head;
  head = InsertExecHook(new CTimingHook(kStopwatchCounter, nullptr), head);
  ASSERT_NE(head, inner);
  EXPECT_EQ(head->pNext(), inner);
  EXPECT_EQ(head->nFlags() & 1, 0u);
  EXPECT_EQ(inner->nFlags() & 1, 1u);
  // A member of higher priority goes first; a lower one goes in before the end.
  head = InsertExecHook(new CPassingHook(5), head);
  EXPECT_EQ(head->nGetPriority(), 5);
  CExecHook* top = head;
  head = InsertExecHook(new CPassingHook(1), head);
  EXPECT_EQ(head, top);
  EXPECT_EQ(inner->pNext()->nGetPriority(), 1);
  EXPECT_EQ(inner->pNext()->pNext(), &context.end);
  EXPECT_EQ(InsertExecHook(new CPassingHook(-1), head), top);  // no place: destroyed
  head->RemoveChain();
}

TEST(ExecHooks, OperationsAreTimedTracedAndPassedOn) {
  SContext context;
  STracer tracer;
  CExecHook* head = InsertExecHook(new CTimingHook(kStopwatchCounter, &tracer), &context.end);
  STimingOptions project{{0x20000, 0x1}};
  CPropertyCommand command;
  InitPropertyCommand(command, &project, true);
  EXPECT_EQ(command.flags, 0x20001u);
  EXPECT_EQ(head->nOperate(EHookOperation::kCallElement, command), 7u);
  EXPECT_EQ(head->nOperate(EHookOperation::kReadProperty, command), 7u);
  EXPECT_EQ(tracer.started, 1);  // only calls are traced
  EXPECT_EQ(tracer.ended, 1);
  EXPECT_EQ(context.performed.size(), 2u);
  CPropertyCommand plain;
  InitPropertyCommand(plain, &project, false);
  EXPECT_EQ(plain.flags, 0u);
  EXPECT_EQ(plain.next, &plain);
  head->nOperate(EHookOperation::kCallElementOnObject, plain);
  EXPECT_EQ(tracer.started, 1);
  head->RemoveChain();
}

TEST(Stopwatch, StoppedOnceAndNeverNegative) {
  CStopwatch watch;
  watch.Start(kStopwatchCounter);
  watch.elapsed = 0;
  watch.start = ~uint64_t{0};  // a counter below the start
  EXPECT_EQ(watch.nStop(kStopwatchCounter), 0u);
  watch.elapsed = 5;
  EXPECT_EQ(watch.nStop(kStopwatchCounter), 5u);  // the first stop wins
  CStopwatch ticks;
  ticks.Start(kStopwatchTicks);
  EXPECT_LT(ticks.nStop(kStopwatchTicks), 1000u);
}

}  // namespace
