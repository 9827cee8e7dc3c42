#pragma once
// The application's timers: system timers (the window system's thread
// timers calling ApplicationTimerProc) and tick-based timers run by the
// message loops (CApplication::RunTickTimers), both on the injectable clock.
// Each runs a procedure of its target.
#include <cstdint>

// The object a timer runs: counted, and asked whether it may run on a
// thread other than the user-interface thread.
class ITimerTarget {
 public:
  virtual void AddReference() noexcept = 0;                 // 0
  virtual void Release() noexcept = 0;                      // 1
  virtual void Run(uintptr_t procedure) noexcept = 0;       // 2
  virtual bool bRunsOnAnyThread() noexcept = 0;             // 3

 protected:
  ~ITimerTarget() = default;
};

struct TimerRecord {
  uint32_t id = 0;
  uintptr_t procedure = 0;  // handed back to the target
  uint32_t systemId = 0;
  ITimerTarget* target = nullptr;  // one reference held
  bool tickBased = false;
  uint32_t interval = 0;  // milliseconds
  uint32_t lastTick = 0;
  uint32_t thread = 0;
};

// Ids of tick-based timers come from this counter.
inline constexpr uint32_t kFirstTickTimerId = 1;
