#pragma once
// Scroll-bar settings shared by the windows and fields: a bar's range and
// page, a bar left with nothing to scroll, and reading a bar's position and
// range. Bars are SB_HORZ (0) and SB_VERT (1) of the window's frame.
#include <cstdint>

#include "platform/ui/Types.h"

// Range 0 to maximum with the page, redrawn; a bar of the other direction
// that appears on the way is taken off again. Answers the window style as it
// was before.
uint32_t SetScrollRange(platform::ui::Hwnd window, int32_t bar, int32_t maximum, int32_t page) noexcept;
// A shown bar gets range 0 to 1 and page 2: nothing left to scroll.
// Answers the window style as it was before.
uint32_t SetScrollBarIdle(platform::ui::Hwnd window, int32_t bar) noexcept;
// The bar's position; 0 when it cannot be read.
int32_t nGetScrollPos(platform::ui::Hwnd window, int32_t bar) noexcept;
// The bar's range; false (outputs unchanged) when it cannot be read.
bool bGetScrollRange(platform::ui::Hwnd window, int32_t bar, int32_t* minimum, int32_t* maximum) noexcept;
