#pragma once
// The application's timers: system timers (the window system's thread
// timers calling ApplicationTimerProc) and tick-based timers run by the
// message loops (CApplication::RunDueTimers), both on the injectable clock.
// Each runs a procedure of its target.
#include <cstdint>

#include "common/component/TimerTarget.h"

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
