#pragma once
// A device-independent bitmap for the image functions of the language.
#include <cstdint>

#include "platform/gdi/Objects.h"

// An uncompressed bitmap of that size and depth, rows bottom-up; 0 when it
// cannot be made. Its pixels are reached by selecting it into a device
// context; the caller deletes it.
platform::gdi::Hgdi hCreateDibSection(platform::gdi::Hdc dc, int32_t width, int32_t height,
                                      uint16_t bitsPerPixel) noexcept;
