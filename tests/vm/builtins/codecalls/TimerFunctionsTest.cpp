/*
 * Runs the timer start and stop elements as interpreted calls and checks both their answers and
 * what reached the host. A recording service takes the host's place and lets no time pass, so a
 * test makes a timer due by handing its recorded STimerRecord to bFireTimer. The fixture resets
 * the recorder before each test, builds three small procedures for timers to call and attaches
 * them to the context. TearDown drops the timers first, while the context still has its code.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/vm/interpreter/support/FireTimer.h"
#include "tests/vm/interpreter/support/ProcedureProject.h"
#include "tests/vm/builtins/frame/BuiltinCallFixture.h"
#include "vm/interpreter/calls/DeferredCalls.h"

namespace {

using namespace builtincalls;
using sourcetest::CProcedureProject;
using sourcetest::Procedure;

// The two start elements share one table of timer numbers but reach different host calls: kStart
// ends in nCreateTimer, kStartSecond in nCreateTimerFlagged.
constexpr uint32_t kStart = 1, kStop = 2, kStartSecond = 62, kStopSecond = 63;
// Syntaxes of the start elements and of the stop elements.
constexpr int kWithInterval = 0, kWithNumber = 1, kRunning = 2;
// These values overlap those of the start elements (0 is kWithInterval there and kStopRunning
// here), so a syntax constant only means something together with its own group of elements.
constexpr int kStopRunning = 0, kStopNumber = 1;

// Both helpers end with a line break, so their results can be joined with + into one argument
// list.
std::string Text(const std::string& text) { return "OP_PUSH_TEXT t:\"" + text + "\" d:0\n"; }
std::string Int(int32_t value) { return "OP_PUSH_INT32 " + std::to_string(value) + "\n"; }

// A host that starts every timer and keeps what it was asked.
class CRecordingTimers final : public ITimerService {
 public:
  // The two creation calls differ here only in the flag they record, which is how a test sees the
  // call an element chose.
  uint32_t nCreateTimerFlagged(uint32_t nPeriodMs, CExecContext*, STimerRecord* pRecord, void*) noexcept override {
    return nCreate(nPeriodMs, pRecord, true);
  }
  uint32_t nCreateTimer(uint32_t nPeriodMs, CExecContext*, STimerRecord* pRecord, void*) noexcept override {
    return nCreate(nPeriodMs, pRecord, false);
  }
  // Counts calls whatever the handle, so a test compares the count before and after a step.
  void KillTimer(uint32_t, int32_t) noexcept override { ++nKilled; }
  // Keeps the record's address without owning it. Handles start at 101, away from the small timer
  // numbers the tests expect, so an answer that mixed up the two would be noticed.
  uint32_t nCreate(uint32_t nPeriodMs, STimerRecord* pRecord, bool bSecond) noexcept {
    periods.push_back(nPeriodMs);
    running.push_back(pRecord);
    second.push_back(bSecond);
    return ++nHandles;
  }
  std::vector<uint32_t> periods;
  std::vector<STimerRecord*> running;
  std::vector<bool> second;
  uint32_t nHandles = 100;
  int nKilled = 0;
};
// The machine's timer table keeps the service it got first.
CRecordingTimers gTimers;

class TimerFunctionsTest : public CBuiltinCallTest {
 protected:
  void SetUp() override {
    CBuiltinCallTest::SetUp();
    // The recorder is overwritten in place and not replaced by another object, because a table
    // that already holds its address goes on using it.
    gTimers = CRecordingTimers{};
    SetTimerServiceProvider([]() noexcept -> ITimerService* { return &gTimers; });
    project.Add(Procedure(u"Quiet", u"", 1, "OP_PUSH_INT32 0\nOP_RETURN_VALUE"));
    // Stops the timer whose number the running-timer syntax gives, or the
    // running one without a number.
    project.Add(Procedure(u"StopByNumber", u"", 2,
                          Returning(CallCode(CallCode("", 0, kStart, kRunning), 1, kStop, kStopNumber))));
    project.Add(Procedure(u"StopRunning", u"", 3, Returning(CallCode("", 0, kStopSecond, kStopRunning))));
    ASSERT_TRUE(project.bBuild());
    project.Attach(h.context);
  }
  void TearDown() override {
    ReleaseResult();
    // The timers go before the code they call. The project is a member of this class and is
    // destroyed before the base's members, so the context must give up its pointers to the code
    // here.
    h.context.m_pTimers.reset();
    h.context.m_pCodeStore = nullptr;
    h.context.m_pCodeHost = nullptr;
    CBuiltinCallTest::TearDown();
  }
  // Answers the number of the started timer, or 0 when none was started. A number of -1 means that
  // no number is passed, which selects the two-argument syntax; -1 itself can therefore not be
  // sent as a number.
  int32_t nStart(uint32_t element, const std::string& procedure, int32_t interval, int32_t number = -1) {
    const std::string arguments = Text(procedure) + Int(interval) + (number == -1 ? "" : Int(number));
    EXPECT_TRUE(bRunReturning(CallCode(arguments, number == -1 ? 2 : 3, element,
                                       number == -1 ? kWithInterval : kWithNumber)))
        << gRaised.nCode;
    return h.result.Get<int32_t>();
  }
  void Stop(uint32_t element, int32_t number) {
    // The stop's own result is popped and a 0 pushed in its place, so the run has a value to
    // return. A failed ASSERT here leaves only this helper, not the test that called it.
    ASSERT_TRUE(bRunReturning(CallCode(Int(number), 1, element, kStopNumber) + "\nOP_POP\n" + Int(0)));
  }
  CProcedureProject project;
  CRecordingTimers& timers = gTimers;
};

TEST_F(TimerFunctionsTest, AStartAnswersTheNumberAndHandsTheHostMilliseconds) {
  struct SCase {
    uint32_t element;
    int32_t interval;
    int32_t number;
    int32_t answer;
    bool second;
  };
  // Intervals are hundredths of a second: 25 reaches the host as 250 ms. The rows share one
  // context, so the second start without a number answers 2 because 1 is still in use.
  const SCase cases[] = {
      {kStart, 25, -1, 1, false}, {kStartSecond, 1, -1, 2, true}, {kStart, 0, 7, 7, false}, {kStartSecond, 300, 9, 9, true}};
  for (const SCase& c : cases) {
    EXPECT_EQ(nStart(c.element, "Quiet", c.interval, c.number), c.answer) << c.element;
    EXPECT_EQ(timers.periods.back(), uint32_t(c.interval * 10)) << c.element;
    EXPECT_EQ(timers.second.back(), c.second) << c.element;
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
  EXPECT_TRUE(bFireTimer(timers.running[0]));
  EXPECT_EQ(timers.nKilled, 0);
}

TEST_F(TimerFunctionsTest, AProcedureThatCannotBeResolvedStartsNothing) {
  gRaised = SRaised{};
  // An unknown procedure is no error: the call succeeds, answers 0 and raises nothing, even when a
  // number was given, and the host is never asked.
  EXPECT_EQ(nStart(kStart, "Nowhere", 10), 0);
  EXPECT_EQ(nStart(kStartSecond, "Nowhere", 10, 4), 0);
  EXPECT_TRUE(timers.running.empty());
  EXPECT_EQ(gRaised.nCode, 0);
}

TEST_F(TimerFunctionsTest, ANumberStartedTwiceKeepsOneTimerWithTheSecondProcedure) {
  ASSERT_EQ(nStart(kStart, "Quiet", 10, 5), 5);
  // Starting 5 again kills the host timer first, then reuses the record with the new procedure.
  // Firing it runs StopByNumber, which brings the count of kills from 1 to 2.
  ASSERT_EQ(nStart(kStart, "StopByNumber", 20, 5), 5);
  EXPECT_EQ(timers.nKilled, 1) << "the first timer 5 stopped";
  ASSERT_EQ(timers.running.size(), 2u);
  EXPECT_EQ(timers.running[0], timers.running[1]) << "one record for number 5";
  EXPECT_TRUE(bFireTimer(timers.running[1]));
  EXPECT_EQ(timers.nKilled, 2) << "the second procedure ran and stopped its timer";
  EXPECT_FALSE(bFireTimer(timers.running[1]));
}

TEST_F(TimerFunctionsTest, ATimersProcedureStopsItsOwnTimerWhileItRuns) {
  struct SCase {
    uint32_t element;
    const char* procedure;
  };
  const SCase cases[] = {{kStart, "StopByNumber"}, {kStartSecond, "StopRunning"}};
  for (const SCase& c : cases) {
    // The recorder is not reset between the rows, so each one measures from the count it found.
    const int killed = timers.nKilled;
    const int32_t number = nStart(c.element, c.procedure, 10);
    ASSERT_NE(number, 0);
    STimerRecord* record = timers.running.back();
    EXPECT_TRUE(bFireTimer(record)) << c.procedure;
    EXPECT_EQ(timers.nKilled, killed + 1) << c.procedure;
    EXPECT_FALSE(bFireTimer(record)) << "the stopped timer calls nothing";
    // The entry is gone from the table although the stop came from inside the timer's own
    // procedure.
    EXPECT_TRUE(h.context.m_pTimers->procedures.empty()) << c.procedure;
  }
}

TEST_F(TimerFunctionsTest, OutsideATimerNoneRunsAndAStopWithoutNumberDoesNothing) {
  ASSERT_EQ(nStart(kStart, "Quiet", 10), 1);
  for (uint32_t element : {kStart, kStartSecond}) {
    // A timer exists but its procedure is not running, so asking for the running number answers
    // -1.
    ASSERT_TRUE(bRunReturning(CallCode("", 0, element, kRunning)));
    EXPECT_EQ(h.result.Get<int32_t>(), -1);
  }
  ASSERT_TRUE(bRunReturning(CallCode("", 0, kStop, kStopRunning) + "\nOP_POP\n" + Int(0)));
  EXPECT_EQ(timers.nKilled, 0);
}

TEST_F(TimerFunctionsTest, AStopEndsTheNumberedTimerAndIgnoresUnknownNumbers) {
  ASSERT_EQ(nStart(kStart, "Quiet", 10), 1);
  Stop(kStop, 8);
  Stop(kStopSecond, 0);
  EXPECT_EQ(timers.nKilled, 0);
  // The timer came from kStart and is ended by the other stop element, since both work on the same
  // numbers.
  Stop(kStopSecond, 1);
  EXPECT_EQ(timers.nKilled, 1);
  EXPECT_FALSE(bFireTimer(timers.running[0]));
  EXPECT_TRUE(h.context.m_pTimers->procedures.empty());
  Stop(kStop, 1);
  EXPECT_EQ(timers.nKilled, 1) << "a stopped timer is not stopped twice";
}

TEST_F(TimerFunctionsTest, ANumberAnotherContextTookOverOutlivesTheFirstContext) {
  auto other = std::make_unique<CInterpreterHarness>();
  project.Attach(other->context);
  other->context.m_pElementTable = &table;
  other->Load(Returning(CallCode(Text("Quiet") + Int(10) + Int(5), 3, kStart, kWithNumber)), 600);
  ASSERT_TRUE(other->bRun());
  // Starting number 5 here takes it from the other context. The kill count is read after that, so
  // only kills made by the other context's end could change it.
  ASSERT_EQ(nStart(kStart, "Quiet", 10, 5), 5);
  const int killed = timers.nKilled;
  other->context.m_pElementTable = nullptr;
  other->context.m_pCodeStore = nullptr;
  other->context.m_pCodeHost = nullptr;
  other.reset();
  EXPECT_EQ(timers.nKilled, killed);
  EXPECT_TRUE(bFireTimer(timers.running.back()));
}

}  // namespace
