#pragma once
// A GDI bitmap as a packed bitmap: whatever its depth, a 40-byte header,
// no colour table and rows bottom-up of 24 bits, or of 32 with the bitmap's
// fourth byte (its alpha) when asked.
#include <cstdint>
#include <vector>

#include "platform/gdi/Records.h"

namespace images {

// Empty when the bitmap cannot be read (it must not be selected into a
// device context) or memory runs out.
std::vector<uint8_t> PackBitmap(platform::gdi::Hgdi bitmap, uint16_t depth = 24) noexcept;
// Whether a bitmap packed at 32 bits has any non-zero alpha byte: drawing
// calls leave the fourth byte 0, so a bitmap with none carries no alpha.
bool bCarriesAlpha(const std::vector<uint8_t>& packed) noexcept;

}  // namespace images
