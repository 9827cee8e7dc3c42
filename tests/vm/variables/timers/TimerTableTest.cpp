/*
 * Checks a table that numbers timers, has a timer service run them and notes each started timer in
 * its owner's list. The fixture's pSource supplies the service when the table asks for it, and
 * STimerServiceDouble logs each creation and kill, so a test can compare the exact order of the
 * calls. A record outlives an ordinary stop with its handle at 0 and can be started again, while
 * stopping a window's timers removes their records. Much of the testing concerns the owner's list,
 * which may still name a timer that has been stopped or has passed to another owner.
 */
#include "vm/variables/timers/TimerTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The window layer's timer service: logs every call, hands out handles
// 100, 101, ... and refuses while bRefuse is set.
struct STimerServiceDouble : ITimerService {
  std::vector<std::string> log;
  std::vector<uint32_t> periods;
  uint32_t hNext = 100;
  bool bRefuse = false;
  void* pAnchorSeen = nullptr;

  // Logs the attempt before deciding, so a refused creation appears in log and periods too. A
  // refusal returns 0, the handle value of a record with no running timer, and uses up no handle
  // number.
  uint32_t nCreate(const char* pszOperation, uint32_t nPeriodMs, void* pAnchor) {
    log.push_back(pszOperation);
    periods.push_back(nPeriodMs);
    pAnchorSeen = pAnchor;
    return bRefuse ? 0 : hNext++;
  }
  uint32_t nCreateTimerFlagged(uint32_t nPeriodMs, CExecContext*, STimerRecord*, void* pAnchor) noexcept override {
    return nCreate("create12", nPeriodMs, pAnchor);
  }
  uint32_t nCreateTimer(uint32_t nPeriodMs, CExecContext*, STimerRecord*, void* pAnchor) noexcept override {
    return nCreate("create21", nPeriodMs, pAnchor);
  }
  void KillTimer(uint32_t hTimer, int32_t nArgument) noexcept override {
    // Gives entries such as "kill 100 1": the handle first, then the argument that tells the kinds
    // of stop apart.
    log.push_back("kill " + std::to_string(hTimer) + " " + std::to_string(nArgument));
  }
};

// Counts its releases and does not delete itself, so a test can keep it on the stack and read the
// count afterwards.
struct SCountedObject : ITimerObject {
  int nReleases = 0;
  void Release() noexcept override { ++nReleases; }
};

int gnAnchor;

class TimerTableTest : public ::testing::Test {
 protected:
  // The table calls this with the argument it was built with, which is the fixture itself; that is
  // how a static function reaches the service and the counter.
  static ITimerService* pSource(void* pArgument) noexcept {
    auto* pTest = static_cast<TimerTableTest*>(pArgument);
    ++pTest->nSourceCalls;
    return pTest->bServiceMissing ? nullptr : &pTest->service;
  }
  // Passing -1 as nRequested lets the table choose the number. The result is the number of the
  // started timer, or 0 when the start failed.
  int32_t nStart(int32_t nRequested, int32_t nPeriod = 50, uint32_t nFlags = 0) {
    STimerStart start;
    start.pProcedure = &procedure;
    start.nRequested = nRequested;
    start.nFlags = nFlags;
    return table.nStartTimer(&owner, nPeriod, start);
  }

  STimerServiceDouble service;
  int nSourceCalls = 0;
  bool bServiceMissing = false;
  CTimerTable table{pSource, this, &gnAnchor};
  STimerProcedure procedure;
  CTimerOwnerList owner;
};

TEST_F(TimerTableTest, NumberingReusesTheFirstFreeRecordElseOnePastTheGreatest) {
  EXPECT_EQ(nStart(-1), 1);
  EXPECT_EQ(nStart(-1), 2);
  EXPECT_EQ(nStart(5), 5);
  EXPECT_EQ(nStart(-1), 6);  // all running
  EXPECT_TRUE(table.bStopTimer(2));
  EXPECT_EQ(nStart(-1), 2);  // reused
  // The records are 1, 2, 5 and 6: the numbers 3 and 4 were never made, and starting 2 again took
  // its old record.
  EXPECT_EQ(table.nRecords(), 4u);
  EXPECT_EQ(nSourceCalls, 1);  // the service is obtained once
  EXPECT_EQ(service.pAnchorSeen, &gnAnchor);
}

TEST_F(TimerTableTest, PeriodAndCreationOperationFollowTheStart) {
  EXPECT_EQ(nStart(-1, 50, 0), 1);
  EXPECT_EQ(nStart(-1, 7, kTimerFlagService12), 2);
  EXPECT_EQ(nStart(-1, 0x7FFFFFFF), 3);  // clamped rather than wrapped
  // The flag of the second start selects nCreateTimerFlagged, which logs "create12"; the starts
  // without it go to nCreateTimer.
  EXPECT_EQ(service.log, (std::vector<std::string>{"create21", "create12", "create21"}));
  // The service is given ten times the requested period: 50 becomes 500 and 7 becomes 70. Ten
  // times 0x7FFFFFFF does not fit in 32 bits, so the period stays at 0x7FFFFFFF.
  EXPECT_EQ(service.periods, (std::vector<uint32_t>{500, 70, 0x7FFFFFFFu}));
}

TEST_F(TimerTableTest, StartingARunningNumberReplacesIt) {
  SCountedObject object;
  STimerStart start;
  start.pProcedure = &procedure;
  start.pObject = &object;
  start.nRequested = 3;
  ASSERT_EQ(table.nStartTimer(&owner, 10, start), 3);
  EXPECT_EQ(nStart(3), 3);
  // The old timer, handle 100, is killed before its successor is created and gets handle 101. The
  // object given with the first start is released once on the way.
  EXPECT_EQ(service.log, (std::vector<std::string>{"create21", "kill 100 1", "create21"}));
  EXPECT_EQ(object.nReleases, 1);
  EXPECT_EQ(owner, (CTimerOwnerList{{3, nullptr}}));  // detached once, appended again
  EXPECT_EQ(table.pFind(3)->hTimer, 101u);
}

TEST_F(TimerTableTest, FailuresLeaveTheRecordFree) {
  service.bRefuse = true;
  EXPECT_EQ(nStart(-1), 0);
  // The record for number 1 was made although the service refused. It stays in the table with
  // handle 0, and the owner's list gets no pair.
  EXPECT_EQ(table.pFind(1)->hTimer, 0u);
  EXPECT_TRUE(owner.empty());
  EXPECT_EQ(nStart(0), 0);  // not a timer number
  EXPECT_TRUE(table.bStopTimer(42));  // unknown: nothing, still true

  // A lambda without captures converts to the plain function pointer that the table takes as its
  // source.
  CTimerTable noService{[](void*) noexcept -> ITimerService* { return nullptr; }, nullptr, nullptr};
  STimerStart start;
  EXPECT_EQ(noService.nStartTimer(&owner, 10, start), 0);
}

TEST_F(TimerTableTest, StoppingReleasesCallDataAsAsked) {
  // Static, because the lambda below must not capture anything. It is set to 0 separately since a
  // static keeps its value when the test is repeated.
  static int nReleased;
  nReleased = 0;
  int callData = 0;
  procedure.pCallData = &callData;
  procedure.pfnReleaseCallData = [](void*) noexcept { ++nReleased; };
  ASSERT_EQ(nStart(-1), 1);
  // With false the call data is left alone, and the pair leaves the owner's list. The plain
  // bStopTimer below does the opposite on both counts: it releases the data, clears the pointer
  // and leaves the pair.
  table.bStopTimerEx(1, false);
  EXPECT_EQ(nReleased, 0);
  EXPECT_TRUE(owner.empty());
  ASSERT_EQ(nStart(-1), 1);
  table.bStopTimer(1);
  EXPECT_EQ(nReleased, 1);
  EXPECT_EQ(procedure.pCallData, nullptr);
  EXPECT_EQ(owner.size(), 1u);  // the pair stays with its owner
  EXPECT_EQ(service.log.back(), "kill 101 1");
}

TEST_F(TimerTableTest, WindowTimersAreDeletedAndKilledWithMinusOne) {
  STimerWindow window;
  STimerProcedure windowProcedure{&window};
  STimerStart start;
  start.pProcedure = &windowProcedure;
  // Timer 1 uses the fixture's procedure, which names no window, and must survive; 2 and 3 belong
  // to the window.
  ASSERT_EQ(nStart(-1), 1);
  ASSERT_EQ(table.nStartTimer(&owner, 10, start), 2);
  ASSERT_EQ(table.nStartTimer(&owner, 10, start), 3);
  window.nCurrentTimer = 3;
  table.StopWindowTimers(&window);
  EXPECT_EQ(window.nCurrentTimer, -1);
  EXPECT_EQ(service.log, (std::vector<std::string>{"create21", "create21", "create21", "kill 101 -1",
                                                   "kill 102 -1"}));
  EXPECT_EQ(table.nRecords(), 1u);
  // The window's records are gone altogether, unlike after bStopTimer, where pFind would still
  // return a record with handle 0.
  EXPECT_EQ(table.pFind(2), nullptr);
  EXPECT_EQ(owner, (CTimerOwnerList{{1, nullptr}}));
  EXPECT_EQ(nStart(-1), 2);  // a new record one past the greatest
}

TEST_F(TimerTableTest, AContextEndStopsOnlyTheTimersItStillOwns) {
  CTimerOwnerList other;
  ASSERT_EQ(nStart(-1), 1);
  ASSERT_EQ(nStart(-1), 2);
  table.bStopTimer(1);  // stopped, but its pair stays in the owner's list
  STimerStart start;
  start.pProcedure = &procedure;
  ASSERT_EQ(table.nStartTimer(&other, 10, start), 1);  // number 1 now runs for another owner
  // Cleared so that the log holds only what StopOwnerTimers does.
  service.log.clear();
  table.StopOwnerTimers(owner);
  EXPECT_TRUE(owner.empty());
  // The handles so far are 100 and 101 for the first owner and 102 for the other. The first
  // owner's list names 1 and 2, but 1 is attached to the other owner by now, so only handle 101 is
  // killed.
  EXPECT_EQ(service.log, (std::vector<std::string>{"kill 101 1"}));
  EXPECT_NE(table.pFind(1)->hTimer, 0u);
  EXPECT_EQ(table.pFind(2)->hTimer, 0u);
}

// An owner's stop of one number, checked and made in one step: it stops
// only a timer still attached to that owner, and releases its call data.
TEST_F(TimerTableTest, AnOwnersStopTakesOnlyATimerItStillOwns) {
  const struct {
    const char* what;
    bool takenOver;  // number 1 restarted for another owner first
    bool stoppedBefore;
    bool stops;
  } cases[] = {
      {"its own running timer", false, false, true},
      {"a number another owner took over", true, false, false},
      {"a timer already stopped", false, true, false},
  };
  static int nReleased;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CTimerOwnerList mine, other;
    int callData = 0;
    STimerProcedure held{nullptr, &callData, [](void*) noexcept { ++nReleased; }};
    STimerProcedure later;
    CTimerTable fresh{pSource, this, &gnAnchor};  // ends before what its records name
    STimerStart start;
    start.pProcedure = &held;
    ASSERT_EQ(fresh.nStartTimer(&mine, 10, start), 1);
    // Stopping with false keeps the call data unreleased, so a release by the later
    // bStopOwnedTimer would show in nReleased.
    if (c.stoppedBefore) fresh.bStopTimerEx(1, false);
    STimerStart takeOver;
    takeOver.pProcedure = &later;
    takeOver.nRequested = 1;
    if (c.takenOver) ASSERT_EQ(fresh.nStartTimer(&other, 10, takeOver), 1);
    // Set to 0 after the preparation, so that a release made by the takeover is not taken for one
    // made by bStopOwnedTimer.
    nReleased = 0;
    const bool running = fresh.pFind(1)->hTimer != 0;
    EXPECT_EQ(fresh.bStopOwnedTimer(1, mine), c.stops);
    EXPECT_EQ(fresh.bOwnedBy(1, mine), false);
    // The timer ran before the call in the first two cases. It must be stopped in the first, run
    // on in the second, and in the third there was nothing to stop.
    EXPECT_EQ(fresh.pFind(1)->hTimer != 0, running && !c.stops) << "another owner's timer runs on";
    EXPECT_EQ(nReleased, c.stops ? 1 : 0);
    EXPECT_EQ(fresh.bOwnedBy(1, other), c.takenOver);
  }
}

}  // namespace
