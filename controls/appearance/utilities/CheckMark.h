#pragma once
// The platform's check mark drawn in a colour of its own, on a background
// colour or on what the target holds where the background is transparent.
#include <cstdint>

#include "platform/ui/Types.h"

void DrawColouredCheckMark(platform::ui::Hdc dc, int32_t left, int32_t top, int32_t right, int32_t bottom,
                           uint32_t markColour, uint32_t backColour) noexcept;
