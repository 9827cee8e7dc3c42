#pragma once
// The placement of a rectangle of a given size inside a frame by a
// horizontal alignment (0, -1 and 3 left, 1 centred, 2 right; others put
// the left edge at 0) and a vertical one (0 and -1 top, 1 centred, 2
// bottom; others put the top at 0). Centring rounds toward zero, so a
// size larger than the frame starts before it.
#include <cstdint>

#include "platform/ui/Types.h"

platform::ui::Rect AlignRect(const platform::ui::Rect& frame, int32_t horizontal, int32_t vertical, int32_t width,
                             int32_t height) noexcept;
