#pragma once
// The countdown of a timed box: while the application's box delay is not
// 0, the box's default button (or the title of a plain system box) shows
// "%s (%d s)" with the seconds left, and at 0 the countdown presses it.
// Records chain through `previous`, so a box opened from inside another
// box's wait has its own count and hands the running role back at its end.
// Records live on the heap, owned by the box call that started them.
#include <cstdint>
#include <string>

#include "platform/ui/Types.h"

struct BoxCountdown {
  int32_t secondsLeft = 0;
  platform::ui::Hwnd target = 0;
  std::u16string savedCaption;
  int32_t delay = 0;  // milliseconds
  uint32_t timer = 0;
  int32_t firstTick = 1;
  BoxCountdown* previous = nullptr;
  int32_t typeFlags = 0;
  int32_t forcedResult = 0;
};

// The record that runs now (null: none).
BoxCountdown* pRunningCountdown() noexcept;

// Start: fills the record for the delay and type, makes it the running one
// and starts its thread timer (elapse 0 until the target is found).
void StartBoxCountdown(BoxCountdown& record, int32_t delay, int32_t typeFlags) noexcept;
// Stop, once the box returned: kills the timer and hands the running role
// back; answers the forced result (0: none).
int32_t StopBoxCountdown(BoxCountdown& record) noexcept;

void BoxCountdownTimerProc(platform::ui::Hwnd window, uint32_t message, uint32_t id, uint32_t time);
void BoxCountdownTick(BoxCountdown& record) noexcept;
// The default push button of the active box window (one of the project's
// own question or dialog box windows among them), or the active system
// message box itself; 0 when none is up yet.
platform::ui::Hwnd hFindBoxTarget() noexcept;
void ReadTargetCaption(BoxCountdown& record) noexcept;
void PressBoxTarget(BoxCountdown& record) noexcept;
// A window's own timed close took over: the target shows its caption
// again, the timer stops and the previous record runs again.
void EndBoxCountdown(BoxCountdown& record) noexcept;
