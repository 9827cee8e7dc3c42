#pragma once
// The debugger output: texts a program writes for a watching debugger. Each
// text goes to the installed listener; without one it goes to the standard
// error stream when the environment variable KP_DEBUG_OUTPUT is "1", and
// nowhere otherwise (as when no debugger watches).
#include "platform/Export.h"

namespace platform {

using DebugOutputListener = void (*)(const char16_t* text);

KP_PLATFORM_API void OutputDebugStringW(const char16_t* text) noexcept;

// Installs the listener (null: the default above); answers the previous one.
KP_PLATFORM_API DebugOutputListener SetDebugOutputListener(DebugOutputListener listener) noexcept;

}  // namespace platform
