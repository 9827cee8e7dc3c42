#pragma once
// The forwarding body of access nodes that can time the call they pass on
// to their inner node: with the node's timing flag set, the call is
// surrounded by the start and the stop of the caller's timing record.
#include <cstdint>

enum : uint32_t { kNodeTimed = 0x1 };  // bit of the node's flags

// Where a timed call leaves its stamps.
class ITimingRecord {
 public:
  virtual void Start(uint64_t nNow) noexcept = 0;
  virtual void Stop(uint64_t nNow) noexcept = 0;

 protected:
  ~ITimingRecord() = default;
};

// The clock of the virtual machine's timer mode: the performance counter
// for mode 2, the tick count otherwise.
uint64_t nTimingClock(uint32_t nTimerMode) noexcept;

// Passes the call on (timed when the flags say so and a record is given)
// and answers the inner node's answer.
template <class Call>
auto TimedForward(uint32_t nNodeFlags, ITimingRecord* pRecord, uint32_t nTimerMode, Call call) noexcept {
  if (!(nNodeFlags & kNodeTimed) || !pRecord) return call();
  pRecord->Start(nTimingClock(nTimerMode));
  auto answer = call();
  pRecord->Stop(nTimingClock(nTimerMode));
  return answer;
}
