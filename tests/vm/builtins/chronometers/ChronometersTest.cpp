/*
 * Drives the chronometer elements from byte code against a clock that moves only when a test
 * changes gNow, so durations are exact. SetUp installs that clock and sets it to 1000; TearDown
 * must remove it again.
 */
#include <gtest/gtest.h>

#include "tests/vm/builtins/frame/BuiltinCallFixture.h"
#include "vm/builtins/chronometers/Chronometers.h"

namespace {

using namespace builtincalls;

constexpr uint32_t kStart = 117, kStop = 118, kStopToo = 218, kValue = 125, kResume = 219, kReset = 294;

uint64_t gNow = 0;
uint64_t TestClock() noexcept { return gNow; }

class ChronometersTest : public CBuiltinCallTest {
 protected:
  void SetUp() override {
    CBuiltinCallTest::SetUp();
    gNow = 1000;
    SetChronometerClock(TestClock);
  }
  void TearDown() override {
    SetChronometerClock(nullptr);
    CBuiltinCallTest::TearDown();
  }
  // Calls the element on chronometer 1 (syntax 0) and answers its duration.
  int64_t Call(uint32_t element) {
    EXPECT_TRUE(bRunReturning(CallCode("", 0, element, 0))) << element << " " << gRaised.nCode;
    // Only a result of kind 27 is read as a 64-bit duration; -1 stands for any other, so it cannot
    // pass for a time of 0.
    return h.result.nKind() == 27 ? h.result.Get<int64_t>() : -1;
  }
};

TEST_F(ChronometersTest, RunsAddUpAcrossAStopAndAResume) {
  Call(kStart);
  gNow += 250;
  EXPECT_EQ(Call(kValue), 250);  // read while running
  gNow += 50;
  EXPECT_EQ(Call(kStop), 300);
  gNow += 1000;  // stopped: not counted
  EXPECT_EQ(Call(kValue), 300);
  Call(kResume);
  gNow += 20;
  Call(kResume);  // a running chronometer is left alone
  gNow += 5;
  // 300 from the first run plus 20 and 5 from the second; had the repeated resume restarted the
  // run, the total would be 305.
  EXPECT_EQ(Call(kStopToo), 325);
}

TEST_F(ChronometersTest, ResettingARunningChronometerStopsItAndClearsItsTime) {
  Call(kStart);
  gNow += 40;
  Call(kReset);
  gNow += 40;
  EXPECT_EQ(Call(kValue), 0);
}

TEST_F(ChronometersTest, IdentifiersKeepTheirOwnChronometersAndAClockBelowTheStartCountsZero) {
  ASSERT_TRUE(bRunReturning(CallCode("OP_PUSH_INT32 7", 1, kStart, 1)));
  Call(kStart);
  gNow += 10;
  ASSERT_TRUE(bRunReturning(CallCode("OP_PUSH_INT32 7", 1, kStop, 1)));
  EXPECT_EQ(h.result.Get<int64_t>(), 10);
  // The clock falls to 510, below chronometer 1's start of 1000, and the value is 0 rather than a
  // huge unsigned difference.
  gNow -= 500;
  EXPECT_EQ(Call(kValue), 0);
}

TEST_F(ChronometersTest, AnUnknownIdentifierIsReported) {
  // Starting is left out because it creates the chronometer.
  for (uint32_t element : {kStop, kStopToo, kValue, kResume, kReset}) {
    gRaised = SRaised{};
    EXPECT_FALSE(bRunReturning(CallCode("OP_PUSH_INT32 4", 1, element, 1))) << element;
    EXPECT_EQ(gRaised.nCode, int32_t(kErrUnknownChronometer)) << element;
  }
}

}  // namespace
