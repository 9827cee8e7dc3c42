#pragma once
// The restricted wait: the windows go on painting, but of the user's input
// only what leaves a window (Escape, Return, Alt+F4) and what reaches the
// current window's default button is carried out; the rest is dropped.
#include "platform/ui/Types.h"

class CWindow;

// The button the restricted wait lets through: the window's default button
// when it is visible and enabled, else its first visible, enabled cancel
// button; 0 when none (or no window).
platform::ui::Hwnd hRestrictedWaitButton(CWindow* window) noexcept;
// One round: erase, paint, key and mouse messages (and the button's timer
// messages) taken in that order of preference until none is left or one
// repeats exactly; input is dispatched only as the wait allows.
void PumpRestrictedMessages(platform::ui::Hwnd button) noexcept;
