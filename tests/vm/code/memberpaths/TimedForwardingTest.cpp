/*
 * Checks that a timed node's inner call runs between a start and a stop stamp, and that its answer
 * comes back unchanged. The double and the inner call append to the same string, so one comparison
 * proves both which steps ran and their order.
 */
#include <gtest/gtest.h>

#include <string>

#include "vm/code/memberpaths/TimedForwarding.h"

namespace {

// Records the order of the stamps and of the inner call.
struct CTimingDouble final : ITimingRecord {
  void Start(uint64_t nNow) noexcept override {
    events += "start;";
    nStart = nNow;
  }
  void Stop(uint64_t nNow) noexcept override {
    events += "stop;";
    nStop = nNow;
  }
  std::string events;
  uint64_t nStart = 0, nStop = 0;
};

TEST(TimedForwarding, TimingFlagSurroundsTheInnerCallAndKeepsItsAnswer) {
  const struct {
    uint32_t nFlags;
    bool bRecord;
    const char* pszEvents;
  } cases[] = {
      {kNodeTimed, true, "start;call;stop;"},
      {kNodeTimed | 0x10, true, "start;call;stop;"},
      {0x10, true, "call;"},
      {kNodeTimed, false, "call;"},
  };
  // Both modes must give the same events, since the mode is no part of the expected row.
  for (uint32_t nMode : {0u, 2u}) {
    for (const auto& c : cases) {
      CTimingDouble record;
      const int32_t nAnswer = TimedForward(c.nFlags, c.bRecord ? &record : nullptr, nMode, [&] {
        record.events += "call;";
        // The top bit is set, so the answer is negative as a signed number.
        return int32_t(0x80000001);
      });
      EXPECT_EQ(nAnswer, int32_t(0x80000001));
      EXPECT_EQ(record.events, c.pszEvents) << c.nFlags << " mode " << nMode;
      EXPECT_LE(record.nStart, record.nStop);
    }
  }
}

}  // namespace
