#pragma once
// HWND_BROADCAST: the window handle that stands for every top-level window.
// SendMessage to it sends the message to each of them in turn and answers 1.
#include "platform/ui/Types.h"

namespace platform::ui {

inline constexpr Hwnd HWND_BROADCAST = 0xFFFF;

}  // namespace platform::ui
