#pragma once
// A rectangle filled in one colour value; nothing for the transparent
// codes or an empty rectangle.
#include <cstdint>

#include "platform/gdi/Geometry.h"
#include "platform/gdi/Records.h"

void FillSolidRect(platform::gdi::Hdc dc, const platform::gdi::Rect& rect, uint32_t colour) noexcept;
