#include <gtest/gtest.h>

#include <vector>

#include "common/errors/CXError.h"
#include "vm/types/state/StackEntry.h"
#include "vm/builtins/pendingcalls/PendingCalls.h"

namespace {

// A context that records the first argument of every run.
struct CFakeContext : IPendingCallContext {
  void NoteRequest() noexcept override { ++nRequests; }
  bool bAcceptsCalls() noexcept override { return bAccepting; }
  bool bRunEvent(uint32_t nEvent, CStackEntry* pArguments, uint32_t nCount, CXError* pError) noexcept override {
    EXPECT_EQ(nEvent, kPendingCallEvent);
    runs.push_back(nCount ? pArguments[0].Get<int32_t>() : -1);
    if (bFailing)
      pError->SetSystemError(5);
    return !bFailing;
  }
  void ShowError(CXError&) noexcept override { ++nShown; }
  bool bValuesEqual(const CStackEntry& a, const CStackEntry& b) noexcept override { return a.Get<int32_t>() == b.Get<int32_t>(); }

  bool bAccepting = true;
  bool bFailing = false;
  int nRequests = 0;
  int nShown = 0;
  std::vector<int32_t> runs;
};

CStackEntry Integer(int32_t n) {
  CStackEntry entry{};
  entry.SetInt32(n);
  return entry;
}

CStackEntry Combination(int32_t nMark) {
  CStackEntry entry{};
  entry.SetRaw(136, &nMark, sizeof nMark, 0);
  return entry;
}

class PendingCallsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    ForgetPendingCalls(&first);
    ForgetPendingCalls(&second);
  }
  CFakeContext first, second;
};

TEST_F(PendingCallsTest, IdenticalRequestsRunOnce) {
  const CStackEntry one[] = {Integer(1)};
  const CStackEntry two[] = {Integer(2)};
  ASSERT_TRUE(QueuePendingCall(&first, one, 1));
  ASSERT_TRUE(QueuePendingCall(&first, one, 1));
  ASSERT_TRUE(QueuePendingCall(&first, two, 1));
  ASSERT_TRUE(QueuePendingCall(&second, one, 1));
  ASSERT_TRUE(QueuePendingCall(&first, one, 0));
  EXPECT_EQ(nPendingCallCount(), 4u);
  EXPECT_EQ(first.nRequests, 3);
  EXPECT_EQ(RunPendingCalls(), 4u);
  EXPECT_EQ(first.runs, (std::vector<int32_t>{1, 2, -1}));
  EXPECT_EQ(second.runs, (std::vector<int32_t>{1}));
  EXPECT_EQ(nPendingCallCount(), 0u) << "the queue was taken";
  EXPECT_EQ(RunPendingCalls(), 0u);
}

TEST_F(PendingCallsTest, AWaitingRequestTakesNewerCombinationArguments) {
  const CStackEntry older[] = {Combination(10), Integer(4)};
  const CStackEntry newer[] = {Combination(11), Integer(4)};
  ASSERT_TRUE(QueuePendingCall(&first, older, 2));
  ASSERT_TRUE(QueuePendingCall(&first, newer, 2));
  EXPECT_EQ(nPendingCallCount(), 1u);
  EXPECT_EQ(RunPendingCalls(), 1u);
  ASSERT_EQ(first.runs.size(), 1u);
  EXPECT_EQ(first.runs[0], 11);
}

TEST_F(PendingCallsTest, ContextsThatNoLongerAcceptCallsOrGoAwayAreSkipped) {
  const CStackEntry one[] = {Integer(1)};
  QueuePendingCall(&first, one, 1);
  QueuePendingCall(&second, one, 1);
  first.bAccepting = false;
  second.bFailing = true;
  EXPECT_EQ(RunPendingCalls(), 1u);
  EXPECT_TRUE(first.runs.empty());
  EXPECT_EQ(second.nShown, 1) << "a failure is shown as the context's error";
  QueuePendingCall(&second, one, 1);
  ForgetPendingCalls(&second);
  EXPECT_EQ(RunPendingCalls(), 0u);
}

}  // namespace
