#pragma once
// A GDI bitmap as a packed bitmap: whatever its depth, a 40-byte header,
// no colour table and 24-bit rows bottom-up.
#include <cstdint>
#include <vector>

#include "platform/gdi/Records.h"

namespace images {

// Empty when the bitmap cannot be read (it must not be selected into a
// device context) or memory runs out.
std::vector<uint8_t> PackBitmap(platform::gdi::Hgdi bitmap) noexcept;

}  // namespace images
