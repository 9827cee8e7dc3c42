#pragma once
// The steps every message loop of the library shares: one message taken
// from the queue is translated (keys only for fields that want them so) and
// dispatched, and the short pumps that let the interface breathe during
// long work.
#include <cstdint>

#include "platform/ui/Types.h"

// Private messages of the modal run.
inline constexpr uint32_t kMsgIdleValue = 1866;
inline constexpr uint32_t kMsgFirstWindowShown = 1894;
inline constexpr uint32_t kMsgListWorkGoesOn = 1858;
inline constexpr uint32_t kPumpNoTimeLimit = 0xFFFFFFFF;
inline constexpr uint32_t kPumpMessageLimit = 1000;

// Translates the message (a key only when its field does not take keys
// untranslated) and dispatches it, but for the mouse move to skip; answers 1.
int32_t TranslateAndDispatch(const platform::ui::Message& message) noexcept;
// A window's press handling remembers the window under the cursor: the next
// mouse move taken from the queue is dropped (0 remembers none).
void SkipNextMouseMove(platform::ui::Hwnd windowUnderCursor) noexcept;

// Processes pending messages for at most `budget` milliseconds (past it
// while list work messages come), never more than 1001, stopping on a
// message that repeats exactly.
void PumpMessagesFor(uint32_t budget) noexcept;
// Processes pending erase, paint and timer messages only, by the same limits.
void PumpPaintMessages() noexcept;
