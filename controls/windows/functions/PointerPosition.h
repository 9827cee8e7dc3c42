#pragma once
// Where the pointer was for the message whose event code runs: read from the
// current window's event record, in one of four coordinate systems.
#include <cstdint>

class CWindow;

// The coordinate systems of the pointer functions.
enum PointerMode : int32_t { kPointerInWindow = 0, kPointerOnScreen = 1, kPointerInField = 2, kPointerAsAllowed = 3 };

// The x (or y) of the pointer for the running event of the window; -1
// without a window, an event field or for an unknown mode (*badMode set).
int32_t nGetPointerX(CWindow* window, int32_t mode, bool* badMode) noexcept;
int32_t nGetPointerY(CWindow* window, int32_t mode, bool* badMode) noexcept;
