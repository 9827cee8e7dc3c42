#pragma once
// Invalidation below a system window.
#include "platform/ui/Types.h"

// Every child window of `window`, and theirs in turn, is invalidated on the
// part of `rect` (in the window's client coordinates) it covers, without
// erasing.
void InvalidateChildWindows(platform::ui::Hwnd window, const platform::ui::Rect& rect) noexcept;
