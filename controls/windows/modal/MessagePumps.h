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

// Answers 1: the message was handled (or dropped by the rule of the
// mouse move to skip).
int32_t TranslateAndDispatch(const platform::ui::Message& message) noexcept;
// Whether the last key message was left untranslated for its field.
bool bKeyNotTranslated() noexcept;
// The window whose next mouse move is dropped (0: none).
void SkipNextMouseMove(platform::ui::Hwnd window) noexcept;

// Processes pending messages for at most `budget` milliseconds (past it
// while list work messages come), never more than 1001, stopping on a
// message that repeats exactly.
void PumpMessagesFor(uint32_t budget) noexcept;
// Processes pending erase, paint and timer messages only, by the same limits.
void PumpPaintMessages() noexcept;
