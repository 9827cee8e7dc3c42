#pragma once
// The language's waits that keep the windows alive: pumps for a number of
// hundredths of a second, the wait policies, the one-pass pump, and the
// hourglass shown meanwhile.
#include <cstdint>

// Policies of a wait with two arguments.
inline constexpr int32_t kWaitPump = 0;
inline constexpr int32_t kWaitPumpAtLeastOnce = 1;
inline constexpr int32_t kWaitTimersAndMessages = 2;
inline constexpr int32_t kWaitSleep = 3;
inline constexpr int32_t kWaitRestricted = 710;

// Pumps for `hundredths` x 10 ms: due timers, then the waiting messages;
// one pass for 0 or 1. A WM_QUIT met is posted again and ends the pump.
void PumpFor(int32_t hundredths) noexcept;
// The pump element: 0 one pass, negative -n x 10 ms, positive n x 10 ms.
void PumpMessages(int32_t n) noexcept;
// The wait with one argument: nothing for a negative n, else at least one
// hundredth.
void WaitWithMessages(int32_t n) noexcept;
// The wait with a policy; false for a policy not in the table.
bool WaitWithPolicy(int32_t n, int32_t policy) noexcept;
// The hourglass: on shows the wait cursor (nested calls count), off puts
// back the cursor of the first on after as many offs.
void SetHourglass(bool on) noexcept;
